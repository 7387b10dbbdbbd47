/*
 * Checks ConvertSamplesToFloat, which turns interleaved integer or float frames of a given
 * WAVEFORMATEX and byte order into two float channels. Each case builds a format with Format and
 * runs the bytes through Convert, whose output buffers are one frame longer than asked and
 * pre-filled with 7.0. It then compares the floats and the ok flag that says whether the format
 * was accepted. Big-endian cases reuse the little-endian bytes, reversed sample by sample by Swap,
 * so one table of expected values serves both orders.
 */
#include "SampleConversion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Fills only what the converter reads: tag, channels, sample width and a block alignment of whole
// bytes per frame, e.g. 2 channels of 16 bits give 4 and 2 of 12 bits give 3. Tag 1 is
// WAVE_FORMAT_PCM and 3 WAVE_FORMAT_IEEE_FLOAT.
WAVEFORMATEX Format(WORD tag, WORD channels, WORD bits)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = tag;
    f.nChannels = channels;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nSamplesPerSec = 44100;
    return f;
}

struct Converted {
    bool ok;
    std::vector<float> left, right;
};

Converted Convert(const std::string& bytes, const WAVEFORMATEX& format, int bigEndian, DWORD frames)
{
    // Both channels get frames + 1 slots of 7.0, a value no test sample converts to, so the extra
    // slot shows whether more than frames values were written. A mono source still gets a right
    // buffer, which the tests expect to match the left.
    Converted c{false, std::vector<float>(frames + 1, 7.0f), std::vector<float>(frames + 1, 7.0f)};
    float* destination[2] = {c.left.data(), c.right.data()};
    c.ok = ConvertSamplesToFloat(destination, bytes.data(), format, bigEndian, frames);
    return c;
}

// Reverses each whole group of width bytes, turning little-endian samples into big-endian ones; a
// trailing partial group is left as is, and width 1 changes nothing.
std::string Swap(const std::string& bytes, size_t width)
{
    std::string out = bytes;
    for (size_t i = 0; i + width <= out.size(); i += width) {
        for (size_t j = 0; j < width / 2; ++j) std::swap(out[i + j], out[i + width - 1 - j]);
    }
    return out;
}

} // namespace

TEST(SampleConversionTest, IntegerWidthsAndByteOrders)
{
    // Mono samples, little-endian; each also converted byte-swapped with the
    // big-endian flag. Six frames cross the four-frame steps.
    struct Case { WORD bits; std::string bytes; std::vector<float> expected; } cases[] = {
        {16, std::string("\x00\x80\xFF\x7F\x00\x00\x00\x40\xFF\xFF\x01\x00", 12),
         {-1.0f, 32767 / 32768.0f, 0.0f, 0.5f, -1 / 32768.0f, 1 / 32768.0f}},
        {24, std::string("\x00\x00\x80\xFF\xFF\x7F\x00\x00\x00\x00\x00\x40\xFF\xFF\xFF\x01\x00\x00", 18),
         {-1.0f, 8388607 / 8388608.0f, 0.0f, 0.5f, -1 / 8388608.0f, 1 / 8388608.0f}},
        {32, std::string("\x00\x00\x00\x80\xFF\xFF\xFF\x7F\x00\x00\x00\x00\x00\x00\x00\x40\xFF\xFF\xFF\xFF\x00\x00\x01\x00", 24),
         {-1.0f, 1.0f, 0.0f, 0.5f, static_cast<float>(-1 / 2147483648.0), static_cast<float>(65536 / 2147483648.0)}},
    };
    for (const Case& c : cases) {
        // Each width is run in both byte orders against the same expected values, so an error in
        // one order shows in one pass only.
        for (int bigEndian = 0; bigEndian < 2; ++bigEndian) {
            std::string bytes = bigEndian ? Swap(c.bytes, c.bits / 8) : c.bytes;
            Converted r = Convert(bytes, Format(1, 1, c.bits), bigEndian, 6);
            ASSERT_TRUE(r.ok);
            for (size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(c.expected[i], r.left[i]) << c.bits << " bits, frame " << i;
                // A mono source feeds the same sample to both outputs.
                EXPECT_EQ(r.left[i], r.right[i]);
            }
            EXPECT_EQ(7.0f, r.left[6]) << "wrote past the frames";
        }
    }
}

TEST(SampleConversionTest, EightBitsAreUnsignedInRiffAndSignedInForm)
{
    // The same five bytes read as unsigned 8-bit when the big-endian flag is 0 and as signed when
    // it is 1; the first byte gives 0.0 in one and -1.0 in the other, as the expected vectors
    // show.
    std::string bytes("\x80\xFF\x00\x7F\x81", 5);
    Converted riff = Convert(bytes, Format(1, 1, 8), 0, 5);
    std::vector<float> unsignedValues = {0.0f, 127 / 128.0f, -1.0f, -1 / 128.0f, 1 / 128.0f};
    // end() - 1 drops the 7.0 sentinel slot.
    EXPECT_EQ(unsignedValues, std::vector<float>(riff.left.begin(), riff.left.end() - 1));
    Converted form = Convert(bytes, Format(1, 1, 8), 1, 5);
    std::vector<float> signedValues = {-1.0f, -1 / 128.0f, 0.0f, 127 / 128.0f, -127 / 128.0f};
    EXPECT_EQ(signedValues, std::vector<float>(form.left.begin(), form.left.end() - 1));
}

TEST(SampleConversionTest, FirstTwoOfManyChannels)
{
    // Four 16-bit channels: 1000, 2000, 3000, 4000 per frame.
    std::string frame = std::string("\xE8\x03\xD0\x07\xB8\x0B\xA0\x0F", 8);
    // Five frames of four channels; only the first two channels reach left and right, so a wrong
    // frame stride would bring the third or fourth channel's value into later frames.
    Converted r = Convert(frame + frame + frame + frame + frame, Format(1, 4, 16), 0, 5);
    ASSERT_TRUE(r.ok);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(1000 / 32768.0f, r.left[i]);
        EXPECT_EQ(2000 / 32768.0f, r.right[i]);
    }
}

TEST(SampleConversionTest, FloatSamplesWithNonFiniteValues)
{
    const float floats[] = {0.25f, -1.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // NaN becomes 0 and the infinities become plus and minus full scale, while a finite value
    // outside full scale such as -1.5 passes through unchanged.
    const std::vector<float> expected = {0.25f, -1.5f, 0.0f, 1.0f, -1.0f};
    std::string f32(reinterpret_cast<const char*>(floats), sizeof floats);
    std::string f64;
    // Widening to double keeps NaN and the infinities, so the 64-bit pass expects the same
    // results.
    for (float f : floats) {
        double d = f;
        f64.append(reinterpret_cast<const char*>(&d), 8);
    }
    struct Case { WORD bits; std::string bytes; } cases[] = {{32, f32}, {64, f64}};
    for (const Case& c : cases) {
        for (int bigEndian = 0; bigEndian < 2; ++bigEndian) {
            Converted r = Convert(bigEndian ? Swap(c.bytes, c.bits / 8) : c.bytes, Format(3, 1, c.bits), bigEndian, 5);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(expected, std::vector<float>(r.left.begin(), r.left.end() - 1)) << c.bits;
        }
    }
    // A double beyond the float range is full scale, not infinity.
    double huge = 1e300;
    EXPECT_EQ(1.0f, Convert(std::string(reinterpret_cast<const char*>(&huge), 8), Format(3, 1, 64), 0, 1).left[0]);
}

TEST(SampleConversionTest, UnsupportedFormats)
{
    std::string bytes(64, '\0');
    // 12-bit PCM, 16-bit float and tag 2 are refused; with zero frames even tag 2 returns true.
    EXPECT_FALSE(Convert(bytes, Format(1, 2, 12), 0, 2).ok);
    EXPECT_FALSE(Convert(bytes, Format(3, 2, 16), 0, 2).ok);
    EXPECT_FALSE(Convert(bytes, Format(2, 2, 16), 0, 2).ok);
    EXPECT_TRUE(Convert(bytes, Format(2, 2, 16), 0, 0).ok);
}
