/*
 * Opens one sound file and delivers it as float frames. WAV and AIFF are read straight from the
 * file at bytePosition_ past the data chunk's offset, while MP3 and other formats go through a
 * decoder. Either way, Read fetches raw frames into buffer_ and ConvertSamplesToFloat turns them
 * into floats. position_ counts the frames delivered since the last Seek.
 */
#include "SoundSource.h"

#include "DshowDecoder.h"
#include "MP3Decoder.h"
#include "Path.h"
#include "SampleConversion.h"
#include "SoundFileChunks.h"
#include "SoundFileError.h"
#include "Text.h"

#include <new>
#include <stdexcept>
#include <string>

namespace {

const double PLAYBACK_BUFFER_SECONDS = 0.5;

// Why the own reader cannot play the format; empty when it can.
std::string OwnFormatRefusal(const WAVEFORMATEX& format)
{
    WORD bits = format.wBitsPerSample;
    if (format.wFormatTag != WAVE_FORMAT_PCM && format.wFormatTag != WAVE_FORMAT_IEEE_FLOAT) {
        return FormatTagRefusal(format.wFormatTag);
    }
    if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && bits != 32) {
        return "float samples of " + std::to_string(bits) + " bits cannot be played";
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::to_string(bits) + "-bit samples cannot be played (8, 16, 24 or 32 bits)";
    }
    if (format.nSamplesPerSec == 0) return "the sample rate is 0";
    return std::string();
}

} // namespace

CSoundSource::CSoundSource(const CString& path) : path_(path)
{
    CString extension = zel::LowerCase(zel::ExtractFileExt(path));
    // The extension is compared in lower case, so .WAV and .Mp3 take the same paths.
    if (extension == L".wav" || extension == L".aif" || extension == L".aiff") {
        file_.Reset(ReadSoundFileChunks(path, format_, dataOffset_, dataSize_, bigEndian_));
        std::string refusal = OwnFormatRefusal(format_);
        if (!refusal.empty()) throw SoundFileError(path, refusal);
    } else if (extension == L".mp3") {
        decoder_ = std::make_unique<CMP3Decoder>(path, PLAYBACK_BUFFER_SECONDS);
    } else {
        decoder_ = std::make_unique<CDshowDecoder>(path, PLAYBACK_BUFFER_SECONDS);
    }
    if (decoder_) {
        // The event is manual-reset and created signalled, so it stays set; a decoder read given
        // it as an abort handle stops at once.
        noWait_.Reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
        if (!noWait_.IsValid()) throw SoundFileError(path, "no event can be created");
    }
}

CSoundSource::~CSoundSource() = default;

WAVEFORMATEX CSoundSource::GetFormat() const
{
    return decoder_ ? decoder_->GetFormat() : format_;
}

double CSoundSource::GetPosition() const
{
    DWORD rate = GetFormat().nSamplesPerSec;
    return rate ? static_cast<double>(position_) / rate : 0;
}

void CSoundSource::Seek(double& seconds)
{
    DWORD rate = GetFormat().nSamplesPerSec;
    if (decoder_) {
        decoder_->Seek(seconds);
        // The decoder writes back the seconds it reached, and the frame count follows from them.
        position_ = static_cast<DWORD>(seconds * rate);
        return;
    }
    // Negative and NaN requests start at 0.
    if (!(seconds > 0)) seconds = 0;
    DWORD lastFrame = dataSize_ / format_.nBlockAlign;
    double wanted = seconds * rate;
    // Beyond the data, the position clamps to its end: at 44100 Hz with 4-byte frames and 441000
    // data bytes, lastFrame is 110250, so seeking 3.0 s stops at 2.5 s, which is written back.
    DWORD frames = wanted >= lastFrame ? lastFrame : static_cast<DWORD>(wanted);
    bytePosition_ = frames * format_.nBlockAlign;
    position_ = frames;
    seconds = static_cast<double>(frames) / rate;
}

DWORD CSoundSource::Read(DWORD frames, float* const destination[2], bool* starved)
{
    if (starved) *starved = false;
    WAVEFORMATEX format = GetFormat();
    if (format.nBlockAlign == 0) return 0;
    try {
        size_t need = static_cast<size_t>(frames) * format.nBlockAlign;
        // The buffer only grows; a failed allocation reads as the end.
        if (buffer_.size() < need) buffer_ = std::vector<BYTE>(need);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    DWORD got;
    int bigEndian = 0;
    if (decoder_ && starved) {
        got = ReadDecoded(frames, *starved);
    } else if (decoder_) {
        got = decoder_->Read(buffer_.data(), frames, nullptr, 0);
    } else {
        got = ReadOwn(frames);
        bigEndian = bigEndian_;
    }
    if (got == 0) return 0;
    if (!ConvertSamplesToFloat(destination, buffer_.data(), format, bigEndian, got)) {
        // Undecodable samples read as the end, so starved is cleared and the caller does not wait
        // for more.
        if (starved) *starved = false;
        return 0;
    }
    position_ += got;
    return got;
}

DWORD CSoundSource::ReadDecoded(DWORD frames, bool& starved)
{
    HANDLE noWait[] = {noWait_.Get()};
    bool aborted = false;
    DWORD got = decoder_->Read(buffer_.data(), frames, noWait, 1, &aborted);
    // A read that was not cut short, or that filled the request, is complete.
    if (!aborted || got == frames) return got;
    // The read was cut short while the decoder still works: the caller is told to come back, not
    // that the sound ended.
    if (!decoder_->IsFinished()) {
        starved = true;
        return got;
    }
    // The worker may have queued its last frames since the read above.
    DWORD blockAlign = GetFormat().nBlockAlign;
    return got + decoder_->Read(buffer_.data() + static_cast<size_t>(got) * blockAlign, frames - got, noWait, 1);
}

DWORD CSoundSource::ReadOwn(DWORD frames)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(dataOffset_) + bytePosition_;
    if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN)) return 0;
    // Whole frames left in the data; a read near the end shrinks to them.
    DWORD left = (dataSize_ - bytePosition_) / format_.nBlockAlign;
    if (frames > left) frames = left;
    DWORD bytes = frames * format_.nBlockAlign;
    DWORD got = 0;
    // A failed or short file read reads as the end and leaves the position unmoved.
    if (!ReadFile(file_.Get(), buffer_.data(), bytes, &got, nullptr) || got != bytes) return 0;
    bytePosition_ += bytes;
    return frames;
}

std::unique_ptr<IDecoder> CSoundSource::TakeDecoder()
{
    return std::move(decoder_);
}
