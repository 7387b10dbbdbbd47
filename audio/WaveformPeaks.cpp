/*
 * Reduces a buffer of interleaved PCM or float frames to one minimum and maximum byte per point
 * and channel. A reader struct per sample format turns one sample into a value in -128..127.
 * CPeakScan cuts the data into frame-aligned spans, one per point, and applies a reader or the
 * packed 16-bit scan to each span. ComputePeaks picks the reader from the format tag, the bit
 * depth and the byte order, and can then merge two channels into one.
 */
#include "WaveformFactory.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Every sample reader gives the stored byte: the sample's value reduced to -128..127.
struct U8 {
    // Unsigned 8-bit samples are centred on 128: a stored 0 reads -128 and a stored 255 reads 127.
    static int Read(const BYTE* p) { return static_cast<int>(p[0]) - 128; }
};
struct S8 {
    static int Read(const BYTE* p) { return static_cast<signed char>(p[0]); }
};
struct S16Le {
    // In little-endian order the high byte comes second: 0x1234, stored as 34 12, reads 0x12, that
    // is 18.
    static int Read(const BYTE* p) { return static_cast<signed char>(p[1]); }
};
struct S16Be {
    static int Read(const BYTE* p) { return static_cast<signed char>(p[0]); }
};
// The top byte of a wider integer sample is its value shifted right to a byte.
struct S24Le {
    static int Read(const BYTE* p) { return static_cast<signed char>(p[2]); }
};
struct S32Le {
    static int Read(const BYTE* p) { return static_cast<signed char>(p[3]); }
};

// Float samples beyond full scale are clamped and NaN reads as 0, so that
// the cut toward zero can never leave the byte's range.
int FloatToByte(double value)
{
    // Only NaN compares unequal to itself.
    if (!(value == value)) return 0;
    double scaled = value * 127.0;
    if (scaled >= 127.0) return 127;
    if (scaled <= -128.0) return -128;
    // The cast cuts toward zero: 0.5 scales to 63.5 and reads 63, and -1.0 reads -127.
    return static_cast<int>(scaled);
}

template <typename T, bool bigEndian>
T Load(const BYTE* p)
{
    BYTE bytes[sizeof(T)];
    // Big-endian data has its bytes reversed before the copy, since the platform is little-endian.
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = bigEndian ? p[sizeof(T) - 1 - i] : p[i];
    T value;
    // memcpy reads the value without needing the data to be aligned.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <bool bigEndian>
struct F32 {
    static int Read(const BYTE* p) { return FloatToByte(Load<float, bigEndian>(p)); }
};
template <bool bigEndian>
struct F64 {
    static int Read(const BYTE* p) { return FloatToByte(Load<double, bigEndian>(p)); }
};

// Formats the table has no row for: every span with frames reads -1..0.
struct NoRow {
    static int Read(const BYTE*) { return 0; }
};

struct Span {
    ULONGLONG start;
    ULONGLONG frames;
};

class CPeakScan {
public:
    CPeakScan(const BYTE* data, ULONGLONG bytes, const WAVEFORMATEX& format, const CWaveformFactory::CParams& request,
              HANDLE stop, CWaveform& waveform)
        : data_(data), bytes_(bytes), align_(format.nBlockAlign), request_(request), stop_(stop), waveform_(waveform)
    {
    }

    template <typename Reader>
    void Run(DWORD width)
    {
        RunSpans([&](const BYTE* start, ULONGLONG frames, int low[2], int high[2]) {
            // Channel c's sample sits c * width bytes into each frame; channels beyond the first
            // two are never read.
            for (int c = 0; c < waveform_.channels; ++c) Scan<Reader>(start + c * width, frames, low[c], high[c]);
        });
    }

    // 16-bit little-endian samples packed without gaps (one or two channels),
    // the common case, compared eight at a time.
    void RunPacked16()
    {
        RunSpans([&](const BYTE* start, ULONGLONG frames, int low[2], int high[2]) {
            // Frames are packed without gaps, so the span holds exactly frames * channels samples.
            ScanPacked16(start, frames * waveform_.channels, waveform_.channels, low, high);
        });
    }

private:
    template <typename SpanScan>
    void RunSpans(SpanScan scan)
    {
        const int channels = waveform_.channels;
        // The second channel's pointers stay null for mono, and the loops below index only up to
        // channels.
        signed char* minimum[2] = {waveform_.minimum[0].get(), channels > 1 ? waveform_.minimum[1].get() : nullptr};
        signed char* maximum[2] = {waveform_.maximum[0].get(), channels > 1 ? waveform_.maximum[1].get() : nullptr};
        const int points = waveform_.points;
        for (int j = 0; j < points; ++j) {
            // Every 64 points, so that a long file is abandoned within a fraction of its pass.
            if (j % 64 == 0 && request_.ShouldEnd(stop_)) throw std::runtime_error("");
            Span span = SpanOf(j);
            int low[2] = {0, 0};
            int high[2] = {0, 0};
            // A span with no frames, which happens when there are more points than frames, keeps 0
            // and 0.
            if (span.frames > 0) scan(data_ + span.start, span.frames, low, high);
            for (int c = 0; c < channels; ++c) {
                minimum[c][j] = static_cast<signed char>(low[c]);
                maximum[c][j] = static_cast<signed char>(high[c]);
            }
        }
    }

    static void ScanPacked16(const BYTE* p, ULONGLONG samples, int channels, int low[2], int high[2])
    {
        // The values start at the opposite extremes, so the first sample replaces them.
        SHORT lowest[2] = {32767, 32767};
        SHORT highest[2] = {-32768, -32768};
        ULONGLONG i = 0;
#ifdef __SSE2__
        if (samples >= 8) {
            __m128i lo = _mm_set1_epi16(32767);
            __m128i hi = _mm_set1_epi16(-32768);
            // Each load takes eight shorts, 16 bytes, and does not need the data to be aligned.
            for (; i + 8 <= samples; i += 8) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
                lo = _mm_min_epi16(lo, v);
                hi = _mm_max_epi16(hi, v);
            }
            SHORT los[8];
            SHORT his[8];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(los), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(his), hi);
            // Lanes alternate left and right (all left for one channel).
            for (int k = 0; k < 8; ++k) {
                // The vector loop advances by eight from index 0, so lane k always holds samples
                // whose index has the same parity as k.
                int c = channels == 2 ? (k & 1) : 0;
                lowest[c] = std::min(lowest[c], los[k]);
                highest[c] = std::max(highest[c], his[k]);
            }
        }
#endif
        for (; i < samples; ++i) {
            SHORT v;
            std::memcpy(&v, p + 2 * i, 2);
            // The scalar tail continues from i, so its parity still matches the channel.
            int c = channels == 2 ? static_cast<int>(i & 1) : 0;
            lowest[c] = std::min(lowest[c], v);
            highest[c] = std::max(highest[c], v);
        }
        for (int c = 0; c < channels; ++c) {
            // The arithmetic shift keeps the top byte: -32768 becomes -128 and 32767 becomes 127.
            low[c] = lowest[c] >> 8;
            high[c] = highest[c] >> 8;
        }
    }

    Span SpanOf(int j) const
    {
        const ULONGLONG points = static_cast<ULONGLONG>(waveform_.points);
        // With bytes 1000, points 3 and align 4, the starts are 0, 332 and 664 and the frame
        // counts are 83, 83 and 84; every span starts on a frame boundary, and the spans never
        // reach into a trailing partial frame.
        ULONGLONG start = static_cast<ULONGLONG>(j) * bytes_ / points / align_ * align_;
        ULONGLONG end = static_cast<ULONGLONG>(j + 1) * bytes_ / points / align_ * align_;
        return Span{start, (end - start) / align_};
    }

    template <typename Reader>
    void Scan(const BYTE* p, ULONGLONG frames, int& low, int& high) const
    {
        // The first frame is read before the loop; RunSpans calls the scan only when frames is
        // above zero.
        int lo = Reader::Read(p);
        int hi = lo;
        for (ULONGLONG i = 1; i < frames; ++i) {
            p += align_;
            int v = Reader::Read(p);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        low = lo;
        high = hi;
    }

    const BYTE* data_;
    ULONGLONG bytes_;
    ULONGLONG align_;
    const CWaveformFactory::CParams& request_;
    HANDLE stop_;
    CWaveform& waveform_;
};

// For NoRow the data is not read at all: every span with frames gets -1 and 0.
template <>
void CPeakScan::Scan<NoRow>(const BYTE*, ULONGLONG, int& low, int& high) const
{
    low = -1;
    high = 0;
}

} // namespace

WaveformPtr CWaveformFactory::ComputePeaks(const BYTE* data, ULONGLONG bytes, const WAVEFORMATEX& format,
                                           bool bigEndian, const CParams& request, HANDLE stop)
{
    // Both values are divisors, nBlockAlign in SpanOf and nAvgBytesPerSec in the duration.
    if (format.nBlockAlign == 0 || format.nAvgBytesPerSec == 0) throw std::runtime_error("");
    auto waveform = std::make_shared<CWaveform>();
    // More than two channels are shown as two: the first two.
    const int channels = format.nChannels < 2 ? 1 : 2;
    // Negative points become 0, and then the arrays are empty and every loop is skipped.
    const int points = std::max(request.points, 0);
    waveform->points = points;
    waveform->channels = channels;
    for (int c = 0; c < channels; ++c) {
        waveform->minimum[c] = CWaveform::Peaks(new signed char[points]);
        waveform->maximum[c] = CWaveform::Peaks(new signed char[points]);
    }

    // The integer division turns 12 bits into a width of 1, and the bits % 8 test below then
    // rejects it.
    const DWORD width = format.wBitsPerSample / 8u;
    const WORD tag = format.wFormatTag;
    const WORD bits = format.wBitsPerSample;
    // A frame too small for the samples it claims would read past the data.
    const bool fits = width > 0 && bits % 8 == 0 && format.nBlockAlign >= channels * width;
    CPeakScan scan(data, bytes, format, request, stop, *waveform);
    if (!fits) {
        scan.Run<NoRow>(width);
    } else if (tag == WAVE_FORMAT_PCM && bits == 8) {
        // 8-bit samples are read as signed when big-endian and as unsigned otherwise.
        bigEndian ? scan.Run<S8>(width) : scan.Run<U8>(width);
    } else if (tag == WAVE_FORMAT_PCM && bits == 16 && !bigEndian && format.nChannels <= 2 &&
               format.nBlockAlign == 2 * channels) {
        scan.RunPacked16();
    } else if (tag == WAVE_FORMAT_PCM && bits == 16) {
        bigEndian ? scan.Run<S16Be>(width) : scan.Run<S16Le>(width);
    } else if (tag == WAVE_FORMAT_PCM && bits == 24) {
        // Big-endian: the top byte comes first.
        bigEndian ? scan.Run<S16Be>(width) : scan.Run<S24Le>(width);
    } else if (tag == WAVE_FORMAT_PCM && bits == 32) {
        bigEndian ? scan.Run<S16Be>(width) : scan.Run<S32Le>(width);
    } else if (tag == WAVE_FORMAT_IEEE_FLOAT && bits == 32) {
        bigEndian ? scan.Run<F32<true>>(width) : scan.Run<F32<false>>(width);
    } else if (tag == WAVE_FORMAT_IEEE_FLOAT && bits == 64) {
        bigEndian ? scan.Run<F64<true>>(width) : scan.Run<F64<false>>(width);
    } else {
        scan.Run<NoRow>(width);
    }

    // After merging, channel 0 holds the lower minimum and the higher maximum of both channels at
    // each point.
    if (channels == 2 && request.mergeChannels) {
        for (int j = 0; j < points; ++j) {
            waveform->minimum[0][j] = std::min(waveform->minimum[0][j], waveform->minimum[1][j]);
            waveform->maximum[0][j] = std::max(waveform->maximum[0][j], waveform->maximum[1][j]);
        }
        waveform->minimum[1].reset();
        waveform->maximum[1].reset();
        waveform->channels = 1;
    }
    // For example, 176400 bytes at 176400 bytes per second gives 1.0 second.
    waveform->duration = static_cast<double>(bytes) / format.nAvgBytesPerSec;
    return waveform;
}
