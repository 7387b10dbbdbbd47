#include "MP3Decoder.h"

#include "AcmMp3Stream.h"
#include "SoundFileError.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

const DWORD BLOCK_ALIGN = 4;

bool SetFilePosition(HANDLE file, LONGLONG position, DWORD method)
{
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(file, to, nullptr, method) != 0;
}

} // namespace

CMP3Decoder::CMP3Decoder(const CString& path, double bufferSeconds)
    : path_(path),
      file_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!file_.IsValid()) throw SoundFileError(path, "the file cannot be opened");
    if (!stop_.IsValid()) throw SoundFileError(path, "no event can be created");
    if (!ParseMp3Stream(info_, file_.Get())) throw SoundFileError(path, "the file holds no MP3 stream");
    format_.wFormatTag = WAVE_FORMAT_PCM;
    format_.nChannels = 2;
    format_.nSamplesPerSec = info_.sampleRate;
    format_.wBitsPerSample = 16;
    format_.nBlockAlign = BLOCK_ALIGN;
    format_.nAvgBytesPerSec = info_.sampleRate * BLOCK_ALIGN;
    DWORD capacity = static_cast<DWORD>(bufferSeconds * info_.sampleRate);
    fifo_.Allocate(capacity ? capacity : info_.sampleRate, BLOCK_ALIGN);
    duration_ = Mp3Duration(info_);
    if (!SetFilePosition(file_.Get(), info_.firstAudioFrame, FILE_BEGIN)) {
        throw SoundFileError(path, "the file cannot be read");
    }
    thread_.Reset(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
    if (!thread_.IsValid()) throw SoundFileError(path, "no decoding thread can be started");
}

CMP3Decoder::~CMP3Decoder()
{
    SetEvent(stop_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
}

void CMP3Decoder::Seek(double& seconds)
{
    if (!(seconds > 0)) seconds = 0;
    if (seconds > duration_) seconds = duration_;
    if (duration_ <= 0) return;
    // The worker moves the file itself: it alone reads the file, and frames
    // it decoded for the old position die with the old generation.
    {
        CLock hold(seekLock_);
        // The tag's frame is no sound, whatever its table of contents says.
        pendingSeek_ = std::max(Mp3SeekOffset(info_, seconds / duration_), info_.firstAudioFrame);
        fifo_.Clear();
    }
    fifo_.SignalNeedData();
}

LONGLONG CMP3Decoder::TakePendingSeek(DWORD& generation)
{
    CLock hold(seekLock_);
    LONGLONG offset = pendingSeek_;
    pendingSeek_ = -1;
    if (offset >= 0) generation = fifo_.Generation();
    return offset;
}

DWORD WINAPI CMP3Decoder::ThreadMain(void* self)
{
    // A failure of the codec or of memory ends the stream early; readers see
    // the end of the worker as the end of the file.
    try {
        static_cast<CMP3Decoder*>(self)->Decode();
    } catch (const std::runtime_error&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

void CMP3Decoder::Decode()
{
    auto stream = std::make_unique<CAcmMp3Stream>(info_);
    HANDLE stops[] = {stop_.Get()};
    DWORD generation = fifo_.Generation();
    for (;;) {
        if (WaitForSingleObject(stop_.Get(), 0) == WAIT_OBJECT_0) return;
        LONGLONG seekTo = TakePendingSeek(generation);
        if (seekTo >= 0) {
            SetFilePosition(file_.Get(), seekTo, FILE_BEGIN);
            // A fresh conversion: the codec keeps no state of the old position.
            stream.reset();
            stream = std::make_unique<CAcmMp3Stream>(info_);
        }
        DWORD got = 0;
        bool atEnd = !ReadFile(file_.Get(), stream->Source(), stream->SourceSize(), &got, nullptr) || got == 0;
        DWORD used = 0, count = 0;
        const BYTE* frames = nullptr;
        // At the end, one more call collects what the codec still holds.
        if (!stream->Convert(atEnd ? 0 : got, used, frames, count)) return;
        if (used < got) SetFilePosition(file_.Get(), -static_cast<LONGLONG>(got - used), FILE_CURRENT);
        if (atEnd && count == 0) return;
        if (!fifo_.Append(frames, count, generation, stops, 1)) {
            if (WaitForSingleObject(stop_.Get(), 0) == WAIT_OBJECT_0) return;
        }
    }
}
