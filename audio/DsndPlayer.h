// CDsndPlayer: the program's sound output. One DirectSound 8 device in
// priority mode, a 44100 Hz 16-bit stereo primary buffer and one looping
// 100 ms secondary buffer that a render thread of highest priority refills
// every 10 ms from the render callback.
#pragma once

#include "AudioOutput.h"
#include "CriticalSection.h"
#include "DsndFill.h"

#include <dsound.h>
#include <mmreg.h>
#include <ksmedia.h>

#include <vector>

class CDsndPlayer : public IAudioOutput {
public:
    static constexpr DWORD BLOCK_ALIGN = 4;
    static constexpr DWORD BUFFER_FRAMES = 4410;
    static constexpr DWORD BUFFER_BYTES = BUFFER_FRAMES * BLOCK_ALIGN;

    // Creates the device, sets the cooperative level for the window and
    // creates the primary buffer; throws std::runtime_error when one fails.
    explicit CDsndPlayer(HWND window);
    // Lists the devices on a thread of its own: the first device of a process
    // loads the sound driver and connects to the sound server (about 50 ms
    // under Wine), which the device made later then finds done.
    static void PrepareAhead();
    ~CDsndPlayer() override;
    CDsndPlayer(const CDsndPlayer&) = delete;
    CDsndPlayer& operator=(const CDsndPlayer&) = delete;

    bool Initialize() override;
    void SetRenderCallback(RenderCallback callback) override;
    void SetVolume(double volume) override;
    bool SetFrequency(DWORD hz) override;
    DWORD GetFrequency() override;
    bool Start() override;
    void Stop() override;
    bool Reset() override;
    DWORD GetBufferFrames() const override { return BUFFER_FRAMES; }

    // One attempt to restore a lost secondary buffer (see dsnd::RestoreLostBuffer).
    HRESULT RestoreBuffer();

private:
    static DWORD WINAPI ThreadProc(void* self);
    void RenderLoop();
    RenderCallback CopyCallback();
    void ReleaseAll();

    IDirectSound8* device_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
    IDirectSoundBuffer* secondary_ = nullptr;
    WAVEFORMATEXTENSIBLE format_ = {};
    dsnd::CFillCursor cursor_;
    HANDLE thread_ = nullptr;
    HANDLE stopEvent_ = nullptr;
    RenderCallback callback_;
    std::vector<float> left_;
    std::vector<float> right_;
    double volume_ = 1.0;
    CCriticalSection lock_;
};
