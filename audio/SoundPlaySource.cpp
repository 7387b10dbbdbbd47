/*
 * Adapts CSoundSource to the IPlaySource interface the player reads, each call forwarding to the
 * one source it owns; OpenSoundSource opens the file in the constructor, so its exceptions reach
 * the caller.
 */
#include "SoundPlaySource.h"

#include "SoundSource.h"

namespace {

class CSoundPlaySource : public IPlaySource {
public:
    explicit CSoundPlaySource(const CString& path) : source_(path) {}

    DWORD GetSampleRate() const override { return source_.GetFormat().nSamplesPerSec; }
    double GetPosition() const override { return source_.GetPosition(); }
    void Seek(double& seconds) override { source_.Seek(seconds); }
    DWORD Read(DWORD frames, float* const destination[2], bool* starved) override
    {
        return source_.Read(frames, destination, starved);
    }

private:
    CSoundSource source_;
};

} // namespace

std::shared_ptr<IPlaySource> OpenSoundSource(const CString& path)
{
    return std::make_shared<CSoundPlaySource>(path);
}
