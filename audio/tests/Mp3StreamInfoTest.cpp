/*
 * Writes hand-built byte strings to a temporary file and checks what ParseMp3File finds in them:
 * where the first frame starts, which headers are valid, and the durations and seek offsets
 * derived from the result. The helpers assemble a fixed frame header, ID3 headers of a chosen size
 * and a first frame carrying a Xing tag. Each case therefore states exactly which bytes come
 * before and after the stream.
 */
#include "Mp3StreamInfo.h"
#include "TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// MPEG-1 Layer III, 44100 Hz, 128 kbit/s, stereo.
const std::string FRAME("\xFF\xFB\x90\x00", 4);

// Writes v as four bytes, most significant first.
std::string Be32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// Builds a ten-byte header whose size field is split into four 7-bit groups, high group first. For
// 257 the groups are 0, 0, 2 and 1, so the frame behind it starts at 10 + 257 = 267.
std::string Id3(unsigned size)
{
    return std::string("ID3\x03\x00\x00", 6) + char((size >> 21) & 0x7F) + char((size >> 14) & 0x7F) +
           char((size >> 7) & 0x7F) + char(size & 0x7F);
}

// A first frame carrying a Xing tag with frame count, byte count and a
// table of contents whose entry i is 2 i.
std::string XingFrame(unsigned frames, unsigned bytes)
{
    std::string toc;
    for (int i = 0; i < 100; ++i) toc += char(2 * i);
    // Places the tag 36 bytes into the frame. The whole string is 152 bytes, so the 60-byte cut
    // used below ends inside the table.
    return FRAME + std::string(32, '\0') + "Xing" + Be32(7) + Be32(frames) + Be32(bytes) + toc;
}

bool Parse(const std::string& bytes, CMp3StreamInfo& info)
{
    TempFolder temp;
    return ParseMp3File(temp.WriteFile(L"a.mp3", bytes), info);
}

} // namespace

TEST(Mp3StreamInfoTest, FirstFrameBehindLeadingTags)
{
    struct Case { const char* name; std::string bytes; DWORD firstFrame; } cases[] = {
        {"plain", FRAME + std::string(500, '\0'), 0},
        // The tag's own bytes hold a frame header that must not be taken.
        {"ID3 of 257 bytes", Id3(257) + FRAME + std::string(253, '\0') + FRAME + std::string(500, '\0'), 267},
        {"AiD header", std::string("AiD\x01\x0A\x00", 6) + "abcd" + FRAME + std::string(500, '\0'), 10},
        {"4095 junk bytes", std::string(4095, '\0') + FRAME + std::string(500, '\0'), 4095},
        {"ID3 then junk", Id3(0) + std::string(100, '\x01') + FRAME + std::string(500, '\0'), 110},
    };
    // The 4095-byte case is found while 4096 junk bytes are refused, so the search stops short of
    // 4096. The ID3-then-junk case resumes the search after the tag, at 10 + 100 = 110.
    for (const Case& c : cases) {
        CMp3StreamInfo info;
        ASSERT_TRUE(Parse(c.bytes, info)) << c.name;
        EXPECT_EQ(c.firstFrame, info.firstFrame) << c.name;
        EXPECT_EQ(44100u, info.sampleRate);
        EXPECT_EQ(128u, info.bitrate);
        EXPECT_EQ(1152u, info.samplesPerFrame);
        EXPECT_EQ(static_cast<DWORD>(c.bytes.size()), info.fileSize);
    }
}

TEST(Mp3StreamInfoTest, FilesWithoutAStreamAreRefused)
{
    std::string frameAndRest = FRAME + std::string(500, '\0');
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"three bytes", "ID3"},
        {"4096 junk bytes", std::string(4096, '\0') + frameAndRest},
        {"ID3 header cut", Id3(0).substr(0, 8)},
        {"ID3 larger than the file", Id3(5000) + frameAndRest},
        {"AiD length under 6", std::string("AiD\x01\x02\x00", 6) + frameAndRest},
        {"AiD length cut", std::string("AiD\x01\x0A", 5)},
        {"only a header", FRAME},
        {"invalid headers only", std::string(64, '\xFF') + std::string(40, '\x0C')},
        {"Xing tag cut", XingFrame(10, 10000).substr(0, 60)},
    };
    for (const Case& c : cases) {
        CMp3StreamInfo info;
        EXPECT_FALSE(Parse(c.bytes, info)) << c.name;
    }
    CMp3StreamInfo info;
    EXPECT_FALSE(ParseMp3File(L"Z:\\no\\such\\file.mp3", info));
    EXPECT_FALSE(ParseMp3Stream(info, INVALID_HANDLE_VALUE));
}

TEST(Mp3StreamInfoTest, HeaderValidity)
{
    struct Case { const char* header; bool valid; } cases[] = {
        {"\xFF\xFB\x90\x00", true},   // MPEG-1 Layer III
        {"\xFF\xF3\x90\x00", true},   // MPEG-2 Layer III
        {"\xFF\xE3\x90\x00", true},   // MPEG 2.5 Layer III
        {"\xFF\xEB\x90\x00", false},  // reserved version
        {"\xFF\xF9\x90\x00", false},  // reserved layer
        {"\xFF\xFB\xF0\x00", false},  // bitrate index 15
        {"\xFF\xFB\x9C\x00", false},  // sample-rate index 3
        {"\xFF\xFB\x90\x02", false},  // emphasis 2
        {"\xFF\xDB\x90\x00", false},  // broken sync
        {"\xFF\xFD\x40\xC0", true},   // Layer II, 64 kbit/s mono
        {"\xFF\xFD\x10\x00", false},  // Layer II, 32 kbit/s stereo
        {"\xFF\xFD\x10\xC0", true},   // Layer II, 32 kbit/s mono
        {"\xFF\xFD\xB0\xC0", false},  // Layer II, 224 kbit/s mono
        {"\xFF\xFD\xB0\x00", true},   // Layer II, 224 kbit/s stereo
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, IsMp3FrameHeader(reinterpret_cast<const BYTE*>(c.header))) << c.header;
    }
}

TEST(Mp3StreamInfoTest, FrameSizeAndConstantBitrateDuration)
{
    CMp3StreamInfo info;
    ASSERT_TRUE(Parse(FRAME + std::string(500, '\0'), info));
    // 144 × 128000 / 44100 is 417.96, truncated to 417; the second header yields one byte more.
    EXPECT_EQ(417u, info.frameSize);
    EXPECT_EQ(0u, info.padding);
    ASSERT_TRUE(Parse(std::string("\xFF\xFB\x92\xC0", 4) + std::string(500, '\0'), info));
    EXPECT_EQ(418u, info.frameSize);
    EXPECT_EQ(3u, info.channelMode);

    CMp3StreamInfo cbr;
    ASSERT_TRUE(Parse(Id3(0) + FRAME + std::string(1600000 - 14, '\0'), cbr));
    // 128 kbit/s is 16,000 bytes a second, and the stream runs from byte 10 to the file's end at
    // 1,600,000.
    EXPECT_DOUBLE_EQ((1600000.0 - 10) / 16000, Mp3Duration(cbr));
    // The second argument is a fraction of the stream. Here 0.5 gives the start plus half the
    // stream bytes, -1 clamps to the start and 2 clamps to the file size.
    EXPECT_EQ(10u + (1600000 - 10) / 2, Mp3SeekOffset(cbr, 0.5));
    EXPECT_EQ(10u, Mp3SeekOffset(cbr, -1));
    EXPECT_EQ(1600000u, Mp3SeekOffset(cbr, 2));
}

TEST(Mp3StreamInfoTest, XingTagDurationAndSeekTable)
{
    CMp3StreamInfo info;
    ASSERT_TRUE(Parse(Id3(0) + XingFrame(1000, 200000) + std::string(300000, '\0'), info));
    EXPECT_EQ(1000u, info.frameCount);
    EXPECT_EQ(200000u, info.byteCount);
    ASSERT_EQ(101u, info.seekTable.size());
    EXPECT_EQ(256u, info.seekTable[100]);
    EXPECT_DOUBLE_EQ(1000.0 * 1152 / 44100, Mp3Duration(info));
    EXPECT_EQ(10u + 200000, Mp3SeekOffset(info, 1.0));
    // Halfway between entries 50 (100) and 51 (102): 101 / 256 of the bytes.
    EXPECT_EQ(static_cast<DWORD>(10 + 101.0 / 256 * 200000), Mp3SeekOffset(info, 0.505));
    // Entry 50 holds 100, so the offset is the start, 10, plus 100/256 of the tag's 200,000 bytes.
    EXPECT_EQ(static_cast<DWORD>(10 + 100.0 / 256 * 200000), Mp3SeekOffset(info, 0.5));

    // A byte count beyond the file never sends a seek past its end.
    CMp3StreamInfo lying;
    // The tag claims 90,000,000 bytes in a 1,152-byte file.
    ASSERT_TRUE(Parse(XingFrame(1000, 90000000) + std::string(1000, '\0'), lying));
    EXPECT_EQ(lying.fileSize, Mp3SeekOffset(lying, 1.0));
    EXPECT_EQ(lying.fileSize, Mp3SeekOffset(lying, 0.9));
}

TEST(Mp3StreamInfoTest, FreeFormatHasNoDuration)
{
    CMp3StreamInfo info;
    // A free-format header parses with bitrate 0, and Mp3Duration then returns 0 rather than a
    // size estimate.
    ASSERT_TRUE(Parse(std::string("\xFF\xFB\x00\x00", 4) + std::string(500, '\0'), info));
    EXPECT_EQ(0u, info.bitrate);
    EXPECT_EQ(0.0, Mp3Duration(info));
}

TEST(Mp3StreamInfoTest, XingCountTheFileCannotHoldIsIgnored)
{
    // At 44100 Hz no MPEG-1 Layer III frame is under 104 bytes (32 kbit/s).
    const size_t stream = 300 * 104;
    // 300 frames of at least 104 bytes fill the 31,200-byte stream exactly, so 301 cannot fit and
    // is dropped like the huge counts.
    struct Case { const char* name; unsigned frames; size_t bytes; DWORD kept; } cases[] = {
        {"just held", 300, stream, 300},
        {"one too many", 301, stream, 0},
        {"0x7FFFFFFF in 30 KB", 0x7FFFFFFF, 30000, 0},
        {"0xFFFFFFFF", 0xFFFFFFFF, 30000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMp3StreamInfo info;
        std::string tag = XingFrame(c.frames, 0);
        // Id3(0) adds 10 bytes in front, so the stream is exactly c.bytes long and the fallback
        // duration is c.bytes / 16,000 s.
        ASSERT_TRUE(Parse(Id3(0) + tag + std::string(c.bytes - tag.size(), '\0'), info));
        EXPECT_EQ(c.kept, info.frameCount);
        double sizeEstimate = static_cast<double>(c.bytes) / 16000;
        EXPECT_DOUBLE_EQ(c.kept ? c.kept * 1152.0 / 44100 : sizeEstimate, Mp3Duration(info));
    }
}

TEST(Mp3StreamInfoTest, SoundStartsBehindTheTagFrame)
{
    CMp3StreamInfo info;
    ASSERT_TRUE(Parse(Id3(0) + XingFrame(10, 0) + std::string(5000, '\0'), info));
    EXPECT_EQ(10u, info.firstFrame);
    // Sound starts one 417-byte tag frame later; without a tag it starts at the first frame.
    EXPECT_EQ(10u + 417, info.firstAudioFrame);
    ASSERT_TRUE(Parse(Id3(0) + FRAME + std::string(5000, '\0'), info));
    EXPECT_EQ(10u, info.firstAudioFrame);
}
