// The decoding paths of the waveform worker: WAV and AIFF read through a
// memory mapping, MP3 through the ACM codec to 8-bit PCM, anything else
// through the DirectShow whole-file grabber.
#include "WaveformFactory.h"

#include "AcmMp3Stream.h"
#include "DshowSampleGrabber.h"
#include "Mp3StreamInfo.h"
#include "Path.h"
#include "SoundFileChunks.h"
#include "Text.h"
#include "WaveformBytes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// No MP3 stream turns one compressed byte into more than this many bytes of
// 8-bit stereo PCM (8 kbit/s at 24 kHz); it caps what a header may reserve.
const ULONGLONG MP3_MAX_EXPANSION = 48;

void Fail()
{
    throw std::runtime_error("");
}

class CMappedView {
public:
    CMappedView(HANDLE mapping, ULONGLONG bytes)
        : view_(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(bytes)))
    {
        if (!view_) Fail();
    }
    ~CMappedView() { UnmapViewOfFile(view_); }
    CMappedView(const CMappedView&) = delete;
    CMappedView& operator=(const CMappedView&) = delete;
    const BYTE* Data() const { return static_cast<const BYTE*>(view_); }

private:
    void* view_;
};

WaveformPtr ComputeMapped(const CWaveformFactory::CParams& request, HANDLE stop)
{
    WAVEFORMATEX format = {};
    DWORD dataOffset = 0;
    DWORD dataSize = 0;
    int bigEndian = 0;
    CHandleOwner file(ReadSoundFileChunks(request.filePath, format, dataOffset, dataSize, bigEndian));
    ULONGLONG bytes = dataSize;
    if (request.seconds > 0) bytes = std::min<ULONGLONG>(bytes, static_cast<ULONGLONG>(request.seconds * format.nAvgBytesPerSec));
    if (bytes == 0) Fail();
    // Sized to what is read, not to the file: a file that shrank since its
    // header was read fails here instead of faulting in the pass below.
    ULONGLONG mapped = dataOffset + bytes;
    if (mapped > static_cast<SIZE_T>(-1)) Fail();
    CHandleOwner mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, static_cast<DWORD>(mapped >> 32),
                                            static_cast<DWORD>(mapped), nullptr));
    if (!mapping.IsValid()) Fail();
    CMappedView view(mapping.Get(), mapped);
    return CWaveformFactory::ComputePeaks(view.Data() + dataOffset, bytes, format, bigEndian != 0, request, stop);
}

WaveformPtr ComputeMp3(const CWaveformFactory::CParams& request, HANDLE stop)
{
    CHandleOwner file(CreateFileW(request.filePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) Fail();
    CMp3StreamInfo info;
    if (!ParseMp3Stream(info, file.Get())) Fail();
    LARGE_INTEGER first;
    first.QuadPart = info.firstFrame;
    if (!SetFilePointerEx(file.Get(), first, nullptr, FILE_BEGIN)) Fail();
    CAcmMp3Stream stream(info);

    const WORD channels = request.mergeChannels ? 1 : 2;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = info.sampleRate;
    format.wBitsPerSample = 8;
    format.nBlockAlign = channels;
    format.nAvgBytesPerSec = info.sampleRate * channels;

    ULONGLONG limit = ~0ULL;
    // A second more than the header's length: the codec's delay and padding
    // make the decoding a little longer, and growing past the reservation
    // would hold the old and the new array at once.
    ULONGLONG reserve = static_cast<ULONGLONG>(format.nAvgBytesPerSec * (Mp3Duration(info) + 1.0));
    if (request.seconds > 0) {
        limit = static_cast<ULONGLONG>(request.seconds * format.nAvgBytesPerSec) / channels * channels;
        reserve = limit;
    }
    // A header's frame count may claim years: the file's size bounds what it holds.
    reserve = std::min(reserve, static_cast<ULONGLONG>(info.fileSize) * MP3_MAX_EXPANSION);
    std::vector<BYTE> data;
    data.reserve(static_cast<size_t>(reserve));

    // The codec converts only to 16-bit at the stream's own channel count
    // (Wine's), so the reduction to 8 bits and one channel happens here.
    std::vector<BYTE> reduced;
    for (unsigned conversion = 0; data.size() < limit; ++conversion) {
        if (conversion % 16 == 15 && request.ShouldEnd(stop)) Fail();
        DWORD got = 0;
        bool atEnd = !ReadFile(file.Get(), stream.Source(), stream.SourceSize(), &got, nullptr) || got == 0;
        DWORD used = 0;
        DWORD frames = 0;
        const BYTE* pcm = nullptr;
        // At the end, one more call collects what the codec still holds.
        if (!stream.Convert(atEnd ? 0 : got, used, pcm, frames)) break;
        if (used < got) {
            LARGE_INTEGER back;
            back.QuadPart = -static_cast<LONGLONG>(got - used);
            SetFilePointerEx(file.Get(), back, nullptr, FILE_CURRENT);
        }
        frames = static_cast<DWORD>(std::min<ULONGLONG>(frames, (limit - data.size()) / channels));
        reduced.resize(static_cast<size_t>(frames) * channels);
        const SHORT* samples = reinterpret_cast<const SHORT*>(pcm);
        for (DWORD i = 0; i < frames; ++i) {
            int left = samples[2 * i];
            int right = samples[2 * i + 1];
            if (channels == 1) {
                reduced[i] = static_cast<BYTE>(((left + right) >> 9) + 128);
            } else {
                reduced[2 * i] = static_cast<BYTE>((left >> 8) + 128);
                reduced[2 * i + 1] = static_cast<BYTE>((right >> 8) + 128);
            }
        }
        AppendWaveformBytes(data, reduced.data(), reduced.size());
        if (atEnd) break;
    }
    if (request.ShouldEnd(stop)) Fail();
    return CWaveformFactory::ComputePeaks(data.data(), data.size(), format, false, request, stop);
}

WaveformPtr ComputeDirectShow(const CWaveformFactory::CParams& request, HANDLE stop)
{
    CDshowSampleGrabber grabber(request.filePath, request.seconds);
    HANDLE waits[3] = {grabber.Finished(), request.cancelEvent.Get(), stop};
    DWORD count = stop ? 3 : 2;
    if (WaitForMultipleObjects(count, waits, FALSE, INFINITE) != WAIT_OBJECT_0) Fail();
    const std::vector<BYTE>& data = grabber.Data();
    if (data.empty()) Fail();
    return CWaveformFactory::ComputePeaks(data.data(), data.size(), grabber.Format(), false, request, stop);
}

} // namespace

WaveformPtr CWaveformFactory::ComputeWaveform(const CParams& request, HANDLE stop)
{
    CString extension = zel::ExtractFileExt(request.path);
    if (extension == L".mp3") return ComputeMp3(request, stop);
    if (extension == L".wav" || extension == L".aif" || extension == L".aiff") return ComputeMapped(request, stop);
    return ComputeDirectShow(request, stop);
}
