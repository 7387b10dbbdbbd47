/*
 * Tests CWaveformFactory::ComputePeaks, which reads raw sample bytes laid out as a WAVEFORMATEX
 * describes and splits them into the requested number of spans. For each span it gives every
 * channel's minimum and maximum as a signed byte, plus the sound's duration. A merge request folds
 * two channels into one. Unreadable headers or a signalled cancel end in std::runtime_error. The
 * helpers build a header, a request and little- or big-endian sample bytes for these checks.
 */
#include "WaveformFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Block align and byte rate follow from the other fields: two 16-bit channels give 4 bytes a frame
// and 176400 bytes a second at 44100.
WAVEFORMATEX Format(WORD tag, WORD channels, WORD bits, DWORD rate = 44100)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// Lies outside the signed-byte range, so it can mark a format whose spans are all expected to read
// -1..0 instead of sample values.
const int NO_ROW = 1000;

CWaveformFactory::CParams Request(int points, bool merge = false)
{
    return CWaveformFactory::CParams(L"x.wav", L"x.wav", merge, points, 0);
}

// Appends the low width bytes of value in the chosen order, taking the host to be little-endian:
// an int32_t 0x123456 at width 3 gives 56 34 12, or 12 34 56 big-endian.
template <typename T>
void Put(std::vector<BYTE>& bytes, T value, bool bigEndian, size_t width = sizeof(T))
{
    BYTE raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (size_t i = 0; i < width; ++i) bytes.push_back(bigEndian ? raw[width - 1 - i] : raw[i]);
}

} // namespace

// One frame per span: each case's single stereo frame gives the stored bytes.
TEST(WaveformPeaksTest, StoresEachFormatsSamplesAsSignedBytes)
{
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        bool bigEndian;
        std::vector<BYTE> frame;  // one stereo frame
        int left;   // minimum and maximum of each span
        int right;  // with no row for the format: every span -1..0
    };
    auto bytes = [](auto left, auto right, bool bigEndian, size_t width = sizeof(left)) {
        std::vector<BYTE> b;
        Put(b, left, bigEndian, width);
        Put(b, right, bigEndian, width);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integers keep their top byte (25600 >> 8 = 100, 0x123456 gives 0x12). Unsigned 8-bit data is
    // shifted by 128, so 0 gives -128. Floats are scaled by 127, cut toward zero and clamped: 0.5
    // gives 63, -0.999 gives -126, 1.5 gives 127 and -2.0 gives -128.
    Case cases[] = {
        {"8-bit unsigned 0 and 255", Format(1, 2, 8), false, {0, 255}, -128, 127},
        {"8-bit big-endian is signed", Format(1, 2, 8), true, {0x80, 0x7F}, -128, 127},
        {"16-bit extremes", Format(1, 2, 16), false, bytes(int16_t(-32768), int16_t(32767), false), -128, 127},
        {"16-bit big-endian", Format(1, 2, 16), true, bytes(int16_t(-256), int16_t(25600), true), -1, 100},
        {"24-bit", Format(1, 2, 24), false, bytes(int32_t(-8388608), int32_t(0x123456), false, 3), -128, 0x12},
        {"24-bit big-endian", Format(1, 2, 24), true, bytes(int32_t(-65536), int32_t(0x7FFFFF), true, 3), -1, 127},
        {"32-bit", Format(1, 2, 32), false, bytes(int32_t(INT32_MIN), int32_t(0x01FFFFFF), false), -128, 1},
        {"32-bit big-endian", Format(1, 2, 32), true, bytes(int32_t(-1), int32_t(INT32_MAX), true), -1, 127},
        {"float", Format(3, 2, 32), false, bytes(0.5f, -0.999f, false), 63, -126},
        {"float beyond full scale clamps", Format(3, 2, 32), false, bytes(1.5f, -1.5f, false), 127, -128},
        {"float NaN reads 0", Format(3, 2, 32), false, bytes(nan, -nan, false), 0, 0},
        {"float big-endian", Format(3, 2, 32), true, bytes(-0.5f, 1.0f, true), -63, 127},
        {"double", Format(3, 2, 64), false, bytes(0.25, -2.0, false), 31, -128},
        {"12-bit has no row", Format(1, 2, 12), false, {1, 2, 3, 4}, NO_ROW, NO_ROW},
        {"a-law has no row", Format(6, 2, 8), false, {1, 2}, NO_ROW, NO_ROW},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Format(1, 2, 12) computes 2 * 12 / 8 = 3 bytes, too few for two samples stored in 2
        // bytes each.
        if (test.format.nBlockAlign == 3) test.format.nBlockAlign = 4;  // 12-bit: 2 bytes a sample
        std::vector<BYTE> data;
        // Four copies of the frame over 4 points put exactly one frame in each span.
        for (int i = 0; i < 4; ++i) data.insert(data.end(), test.frame.begin(), test.frame.end());
        WaveformPtr waveform = CWaveformFactory::ComputePeaks(data.data(), data.size(), test.format, test.bigEndian,
                                                              Request(4));
        ASSERT_EQ(2, waveform->channels);
        ASSERT_EQ(4, waveform->points);
        for (int j = 0; j < 4; ++j) {
            for (int c = 0; c < 2; ++c) {
                int value = c == 0 ? test.left : test.right;
                EXPECT_EQ(value == NO_ROW ? -1 : value, waveform->minimum[c][j]) << j;
                EXPECT_EQ(value == NO_ROW ? 0 : value, waveform->maximum[c][j]) << j;
            }
        }
    }
}

TEST(WaveformPeaksTest, MostSpansOfAShortFileAreEmpty)
{
    // 16-bit stereo, 100 frames, 3000 points: frame k has left k*256, right -k*256.
    std::vector<BYTE> data;
    for (int k = 0; k < 100; ++k) {
        Put(data, int16_t(k * 256), false);
        Put(data, int16_t(-k * 256), false);
    }
    // Each left sample k * 256 reads back as k and each right sample as -k, so a span's value
    // names its frame.
    WaveformPtr waveform = CWaveformFactory::ComputePeaks(data.data(), data.size(), Format(1, 2, 16), false, Request(3000));
    int withFrame = 0;
    for (int j = 0; j < 3000; ++j) {
        // Span j holds frame j*100/3000 exactly when the next span starts past it.
        int frame = j * 100 / 3000;
        // With 3000 spans over 100 frames, span 29 is the first to hold frame 0, since 30 * 100 /
        // 3000 = 1; the 2900 spans holding no frame read 0.
        bool holds = (j + 1) * 100 / 3000 > frame;
        withFrame += holds;
        EXPECT_EQ(holds ? frame : 0, waveform->maximum[0][j]) << j;
        EXPECT_EQ(holds ? -frame : 0, waveform->minimum[1][j]) << j;
    }
    EXPECT_EQ(100, withFrame);
    // The duration is 400 bytes over 176400 bytes a second, that is 100 frames at 44100.
    EXPECT_NEAR(100.0 / 44100, waveform->duration, 1e-12);
}

TEST(WaveformPeaksTest, MergingTakesTheWiderOfBothChannels)
{
    std::vector<BYTE> data;
    const int16_t frames[][2] = {{100 * 256, 0}, {0, -90 * 256}, {-5 * 256, 7 * 256}};
    for (const auto& f : frames) {
        Put(data, f[0], false);
        Put(data, f[1], false);
    }
    // Merged, the one span takes the highest sample of either channel, 100 from the left, and the
    // lowest, -90 from the right.
    WaveformPtr waveform = CWaveformFactory::ComputePeaks(data.data(), data.size(), Format(1, 2, 16), false,
                                                          Request(1, true));
    EXPECT_EQ(1, waveform->channels);
    // With merging, the second channel's array is left null.
    EXPECT_FALSE(waveform->minimum[1]);
    EXPECT_EQ(100, waveform->maximum[0][0]);
    EXPECT_EQ(-90, waveform->minimum[0][0]);

    // A mono file stays one channel, merged or not.
    WaveformPtr mono = CWaveformFactory::ComputePeaks(data.data(), data.size(), Format(1, 1, 16), false, Request(2));
    EXPECT_EQ(1, mono->channels);
}

TEST(WaveformPeaksTest, SpansMatchABruteForcePassOverRandomSound)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    struct Case {
        DWORD frames;
        int points;
        WORD channels;
    } cases[] = {{1000, 7, 2}, {44100, 3000, 2}, {3001, 3000, 1}, {12345, 64, 3}, {2, 3000, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.frames << " frames, " << test.points << " points");
        WAVEFORMATEX format = Format(1, test.channels, 16);
        std::vector<int16_t> samples(test.frames * test.channels);
        for (int16_t& s : samples) s = static_cast<int16_t>(sample(random));
        const BYTE* data = reinterpret_cast<const BYTE*>(samples.data());
        ULONGLONG bytes = samples.size() * 2;
        WaveformPtr waveform = CWaveformFactory::ComputePeaks(data, bytes, format, false, Request(test.points));
        // Three input channels are checked as two output channels, the first two of each frame.
        int outChannels = test.channels < 2 ? 1 : 2;
        for (int j = 0; j < test.points; ++j) {
            // Span bounds are in frames: 1000 stereo frames are 4000 bytes, and over 7 points span
            // 1 runs from 4000 / 7 / 4 = 142 up to 8000 / 7 / 4 = 285.
            ULONGLONG first = j * bytes / test.points / format.nBlockAlign;
            ULONGLONG last = (j + 1) * bytes / test.points / format.nBlockAlign;
            for (int c = 0; c < outChannels; ++c) {
                // An empty span expects 0..0; a full one starts from the opposite extremes so that
                // any sample replaces them.
                int low = first < last ? 127 : 0;
                int high = first < last ? -128 : 0;
                for (ULONGLONG f = first; f < last; ++f) {
                    int v = samples[f * test.channels + c] >> 8;
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
                ASSERT_EQ(low, waveform->minimum[c][j]) << j << " channel " << c;
                ASSERT_EQ(high, waveform->maximum[c][j]) << j << " channel " << c;
            }
        }
    }
}

TEST(WaveformPeaksTest, RefusesWhatCannotBeReadAndStopsWhenCancelled)
{
    std::vector<BYTE> data(4000, 0);
    WAVEFORMATEX noAlign = Format(1, 2, 16);
    noAlign.nBlockAlign = 0;
    WAVEFORMATEX noRate = Format(1, 2, 16);
    noRate.nAvgBytesPerSec = 0;
    EXPECT_THROW(CWaveformFactory::ComputePeaks(data.data(), data.size(), noAlign, false, Request(10)), std::runtime_error);
    EXPECT_THROW(CWaveformFactory::ComputePeaks(data.data(), data.size(), noRate, false, Request(10)), std::runtime_error);

    CWaveformFactory::CParams cancelled = Request(10);
    // The request's own cancel event, or an extra handle passed as the last argument, when
    // signalled before the call, stops the work with std::runtime_error.
    SetEvent(cancelled.cancelEvent.Get());
    EXPECT_THROW(CWaveformFactory::ComputePeaks(data.data(), data.size(), Format(1, 2, 16), false, cancelled),
                 std::runtime_error);
    // This event is manual-reset and created signalled, so it stays set for the whole call.
    HANDLE stop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_THROW(CWaveformFactory::ComputePeaks(data.data(), data.size(), Format(1, 2, 16), false, Request(10), stop),
                 std::runtime_error);
    CloseHandle(stop);

    // A block align smaller than the samples it claims reads nothing past the data.
    WAVEFORMATEX lying = Format(1, 2, 16);
    lying.nBlockAlign = 2;
    // Two bytes make one frame at this block align, but the right sample would sit past them, so
    // the right channel is expected to read -1 as its minimum.
    WaveformPtr waveform = CWaveformFactory::ComputePeaks(data.data(), 2, lying, false, Request(1));
    EXPECT_EQ(-1, waveform->minimum[1][0]);
}
