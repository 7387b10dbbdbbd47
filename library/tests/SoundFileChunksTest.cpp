/*
 * Tests ReadSoundFileChunks, which opens a WAVE or AIFF/AIFC file, walks its chunks and returns an
 * open handle with the format, the sample data's offset and size, the byte order and, when given a
 * tags pointer, the root key, tempo and sound id. The helpers build files byte by byte:
 * little-endian RIFF chunks, big-endian FORM chunks, both padded to even length, and 80-bit
 * extended rates for COMM. Read writes the bytes to a temporary file and calls the reader. Refused
 * catches the runtime_error and checks that the message names the file and holds a given reason.
 * The cases show that passing tags makes the reader walk every chunk, while without tags it stops
 * at the sample data.
 */
#include "HandleOwner.h"
#include "SoundFileChunks.h"
#include "TempFolder.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// Le writes the low byte first and Be the high byte first: Le16(0x1234) gives 0x34 0x12, and
// Be16(0x1234) gives 0x12 0x34.
std::string Le16(unsigned v) { return {char(v), char(v >> 8)}; }
std::string Le32(unsigned v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Be16(unsigned v) { return {char(v >> 8), char(v)}; }
std::string Be32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The size field counts the body only; an odd body gets one zero pad byte. A 3-byte body becomes 4
// + 4 + 3 + 1 = 12 bytes.
std::string RiffChunk(const std::string& id, const std::string& body)
{
    std::string c = id + Le32(static_cast<unsigned>(body.size())) + body;
    if (body.size() & 1) c += '\0';
    return c;
}
std::string FormChunk(const std::string& id, const std::string& body)
{
    std::string c = id + Be32(static_cast<unsigned>(body.size())) + body;
    if (body.size() & 1) c += '\0';
    return c;
}
std::string Riff(const std::string& chunks)
{
    // The RIFF size counts "WAVE" and the chunks, but not the 8-byte "RIFF"+size header, hence 4 +
    // chunks.size().
    return "RIFF" + Le32(static_cast<unsigned>(4 + chunks.size())) + "WAVE" + chunks;
}
std::string Form(const std::string& type, const std::string& chunks)
{
    return "FORM" + Be32(static_cast<unsigned>(4 + chunks.size())) + type + chunks;
}
std::string Fmt(unsigned tag, unsigned channels, unsigned rate, unsigned bits)
{
    // Byte rate and block align are written as 0, so every value the tests expect for them is one
    // the reader worked out itself.
    return RiffChunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(0) + Le16(0) + Le16(bits));
}
std::string Data(size_t bytes) { return RiffChunk("data", std::string(bytes, '\x11')); }

// 80-bit extended numbers as AIFF stores them.
std::string Extended(unsigned exponent, unsigned high, unsigned low = 0)
{
    return Be16(exponent) + Be32(high) + Be32(low);
}
std::string Rate(double rate)
{
    int e;
    // frexp gives rate = m·2^e with m in [0.5, 1). For 44100, e = 16 and m·2^32 = 0xAC440000, so
    // the exponent is 16398, and 0xAC440000·2^-31·2^15 gives back 44100. Only 32 mantissa bits are
    // kept.
    double m = std::frexp(rate, &e);
    return Extended(16382 + e, static_cast<unsigned>(std::ldexp(m, 32)), 0);
}
std::string Comm(unsigned channels, unsigned bits, const std::string& rate, const std::string& compression = "")
{
    // The frame count is fixed at 100. For AIFC, the compression bytes follow the rate.
    return FormChunk("COMM", Be16(channels) + Be32(100) + Be16(bits) + rate + compression);
}
// An offset and a block size of 0 come before the samples, so the SSND body is 8 + bytes long.
std::string Ssnd(size_t bytes) { return FormChunk("SSND", Be32(0) + Be32(0) + std::string(bytes, '\x22')); }
std::string Acid(unsigned note, float tempo)
{
    DWORD bits;
    // The float's bit pattern goes into a DWORD so that Le32 can write it unchanged. The tempo
    // ends up at body offset 20, and the note at offset 4.
    std::memcpy(&bits, &tempo, 4);
    return RiffChunk("acid", Le32(0) + Le16(note) + Le16(0) + Le32(0) + Le32(0) + Le16(0) + Le16(0) + Le32(bits));
}

struct Result {
    WAVEFORMATEX format = {};
    DWORD offset = 0, size = 0;
    // Starts at -1 so a reader that leaves it unset does not pass as little-endian (0) or
    // big-endian (1).
    int bigEndian = -1;
    CSoundFileTags tags;
};

// Writes the bytes to a file and reads them; throws what the reader throws.
Result Read(const std::string& bytes, bool withTags)
{
    TempFolder temp;
    // file is declared after temp and so is destroyed first: the handle is closed before the
    // folder is removed.
    CString path = temp.WriteFile(L"s.wav", bytes);
    Result r;
    // Passing tags also turns on the walk over every chunk. Without it, the reader stops at the
    // data chunk.
    CHandleOwner file(ReadSoundFileChunks(path, r.format, r.offset, r.size, r.bigEndian, withTags ? &r.tags : nullptr));
    EXPECT_TRUE(file.IsValid());
    return r;
}

// True when the reader refuses the bytes; the message names the file and
// holds reason.
bool Refused(const std::string& bytes, bool withTags, const char* reason = "")
{
    try {
        Read(bytes, withTags);
        return false;
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find("s.wav: ")) << message;
        EXPECT_NE(std::string::npos, message.find(reason)) << message;
        return true;
    }
}

} // namespace

TEST(SoundFileChunksTest, Pcm16StereoIsCutToWholeBlocks)
{
    // 1001 bytes with block align 2·2 = 4 are cut to 1000. The offset is 12 (RIFF header) + 24
    // (fmt chunk) + 8 (data header) = 44, and the byte rate is 44100·4 = 176400.
    Result r = Read(Riff(Fmt(1, 2, 44100, 16) + Data(1001)), false);
    EXPECT_EQ(1, r.format.wFormatTag);
    EXPECT_EQ(2, r.format.nChannels);
    EXPECT_EQ(44100u, r.format.nSamplesPerSec);
    EXPECT_EQ(4, r.format.nBlockAlign);
    EXPECT_EQ(176400u, r.format.nAvgBytesPerSec);
    EXPECT_EQ(44u, r.offset);
    EXPECT_EQ(1000u, r.size);
    EXPECT_EQ(0, r.bigEndian);
}

TEST(SoundFileChunksTest, BlockAlignRoundsOddWidthsUpToWholeBytes)
{
    // Block align is channels·ceil(bits/8): 2·3 = 6 for 24 bits, 1·2 = 2 for 12 bits, 3·4 = 12 for
    // 32 bits.
    struct Case { unsigned channels, bits, align; } cases[] = {{2, 24, 6}, {1, 12, 2}, {2, 20, 6}, {1, 8, 1}, {3, 32, 12}};
    for (const Case& c : cases) {
        Result r = Read(Riff(Fmt(1, c.channels, 8000, c.bits) + Data(60)), false);
        EXPECT_EQ(c.align, r.format.nBlockAlign) << c.bits;
        EXPECT_EQ(8000 * c.align, r.format.nAvgBytesPerSec) << c.bits;
    }
}

TEST(SoundFileChunksTest, FormatAfterDataNeedsTheTagWalk)
{
    std::string file = Riff(Data(8) + Fmt(1, 2, 44100, 16));
    // Without tags the reader stops at data before it has seen fmt, so it refuses the file; the
    // full walk still finds fmt behind data.
    EXPECT_TRUE(Refused(file, false));
    EXPECT_EQ(8u, Read(file, true).size);
}

TEST(SoundFileChunksTest, ChunkPastTheEndFailsTheTagWalk)
{
    // The junk chunk sits outside the RIFF size and claims 100 bytes that are not there. Only the
    // tag walk reaches it.
    std::string file = Riff(Fmt(1, 1, 8000, 8) + Data(10)) + "junk" + Le32(100);
    EXPECT_EQ(10u, Read(file, false).size);
    EXPECT_TRUE(Refused(file, true));
}

TEST(SoundFileChunksTest, OddChunkFollowedByNonZeroByteHasNoPad)
{
    // "abc" has 3 bytes and no pad: the "fmt " chunk starts right behind it.
    std::string file = Riff("abc " + Le32(3) + "xyz" + Fmt(1, 1, 8000, 8) + Data(4));
    EXPECT_EQ(4u, Read(file, false).size);
}

TEST(SoundFileChunksTest, ExtensibleFormatTakesTheSubFormat)
{
    // WAVE_FORMAT_EXTENSIBLE header: tag 0xFFFE, 2 channels, block align 8, 32 bits. The tail
    // gives cbSize 22, 32 valid bits and channel mask 3, and the 16-byte sub-format follows.
    std::string head = Le16(0xFFFE) + Le16(2) + Le32(48000) + Le32(0) + Le16(8) + Le16(32);
    std::string floatGuid("\x03\0\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 16);
    std::string pcmGuid("\x01\0\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 16);
    std::string tail = Le16(22) + Le16(32) + Le32(3);
    EXPECT_EQ(3, Read(Riff(RiffChunk("fmt ", head + tail + floatGuid) + Data(16)), false).format.wFormatTag);
    EXPECT_EQ(1, Read(Riff(RiffChunk("fmt ", head + tail + pcmGuid) + Data(16)), false).format.wFormatTag);
    // cbSize 0 leaves no sub-format, so the reader refuses the file rather than report 0xFFFE.
    EXPECT_TRUE(Refused(Riff(RiffChunk("fmt ", head + Le16(0)) + Data(16)), false));
    std::string otherGuid = floatGuid;
    // Changing the first byte gives a sub-format that is neither of the two accepted above.
    otherGuid[0] = 0x55;
    EXPECT_TRUE(Refused(Riff(RiffChunk("fmt ", head + tail + otherGuid) + Data(16)), false));
}

TEST(SoundFileChunksTest, AcidAndBascRootKeysAndTempo)
{
    std::string base = Fmt(1, 1, 8000, 8) + Data(4);
    // The key is the note's place in its octave: 60 gives 0 and 59 gives 11, while 72 gives no
    // key. A basc chunk in a WAVE file sets neither key nor tempo.
    struct Case { std::string chunk; int key; double tempo; } cases[] = {
        {Acid(60, 120.0f), 0, 120.0},
        {Acid(59, 98.5f), 11, 98.5},
        {Acid(72, 90.0f), -1, 90.0},
        {RiffChunk("basc", std::string(8, '\0') + Le16(50) + std::string(5, '\0')), -1, 0},
    };
    for (const Case& c : cases) {
        Result r = Read(Riff(base + c.chunk), true);
        EXPECT_EQ(c.key, r.tags.rootKey);
        EXPECT_DOUBLE_EQ(c.tempo, r.tags.tempo);
    }
    // In AIFF the basc note is big-endian and is taken: 50 gives 2, while 60 gives no key.
    auto basc = [](unsigned note) { return FormChunk("basc", std::string(8, '\0') + Be16(note) + std::string(5, '\0')); };
    std::string aiff = Comm(1, 8, Rate(8000)) + Ssnd(4);
    EXPECT_EQ(2, Read(Form("AIFF", aiff + basc(50)), true).tags.rootKey);
    EXPECT_EQ(-1, Read(Form("AIFF", aiff + basc(60)), true).tags.rootKey);
    // A short tag chunk is skipped, not an error.
    EXPECT_EQ(-1, Read(Riff(base + RiffChunk("acid", std::string(10, '\0'))), true).tags.rootKey);
}

TEST(SoundFileChunksTest, SoundIdPrecedence)
{
    std::string base = Fmt(1, 1, 8000, 8) + Data(4);
    // INAM comes before SND_, so the reader has to go through the INFO list rather than look only
    // at its first entry.
    auto list = [](const std::string& id) {
        return RiffChunk("LIST", "INFO" + RiffChunk("INAM", "abc") + RiffChunk("SND_", id));
    };
    EXPECT_EQ(CString(L"S-1"), Read(Riff(base + RiffChunk("SND_", std::string("S-1\0zz", 6))), true).tags.soundId);
    EXPECT_EQ(CString(L"L-2"), Read(Riff(base + RiffChunk("SND_", "S-1") + list("L-2")), true).tags.soundId);
    EXPECT_EQ(CString(L"L-2"), Read(Riff(base + list("L-2") + RiffChunk("SND_", "S-1")), true).tags.soundId);
    // A bare SND_ over 1024 bytes yields no id at all, whereas a long LIST text is cut.
    EXPECT_TRUE(Read(Riff(base + RiffChunk("SND_", std::string(1025, 'x'))), true).tags.soundId.IsEmpty());
    // A LIST text is read up to 1024 bytes at most.
    EXPECT_EQ(1024, Read(Riff(base + list(std::string(3000, 'y'))), true).tags.soundId.GetLength());
    std::string aiff = Comm(1, 8, Rate(8000)) + Ssnd(4);
    // In AIFF, the later SND_ after SSND wins over the earlier one.
    EXPECT_EQ(CString(L"B"), Read(Form("AIFF", FormChunk("SND_", "A") + aiff + FormChunk("SND_", "B")), true).tags.soundId);
}

// The first 4 KB are read at once: chunks inside it, across its end and
// behind it read alike.
TEST(SoundFileChunksTest, ChunksAroundTheFirstBlockReadAlike)
{
    const std::string tags = Acid(60, 120.0f) +
                             RiffChunk("LIST", "INFO" + RiffChunk("INAM", "abc") + RiffChunk("SND_", "L-2"));
    // Samples start at offset 44, so the acid chunk starts anywhere from 4034 to 4144. This moves
    // it and the LIST across the 4096-byte mark.
    for (size_t samples = 3990; samples <= 4100; ++samples) {
        SCOPED_TRACE(samples);
        const Result r = Read(Riff(Fmt(1, 1, 8000, 8) + Data(samples) + tags), true);
        EXPECT_EQ(samples, r.size);
        EXPECT_EQ(0, r.tags.rootKey);
        // An exact comparison works because 120 is exactly representable as a float.
        EXPECT_EQ(120.0, r.tags.tempo);
        EXPECT_EQ(CString(L"L-2"), r.tags.soundId);
    }
}

TEST(SoundFileChunksTest, TagsAreResetEvenWhenTheCallFails)
{
    TempFolder temp;
    // Four bytes are under the minimum length, so the call throws after the tags were cleared.
    CString path = temp.WriteFile(L"bad.wav", "RIFF");
    WAVEFORMATEX format;
    DWORD offset, size;
    int bigEndian;
    CSoundFileTags tags;
    tags.soundId = L"old";
    tags.rootKey = 4;
    tags.tempo = 99;
    EXPECT_THROW(ReadSoundFileChunks(path, format, offset, size, bigEndian, &tags), std::runtime_error);
    EXPECT_TRUE(tags.soundId.IsEmpty());
    EXPECT_EQ(-1, tags.rootKey);
    EXPECT_EQ(0, tags.tempo);
    // A missing file also throws, without a tags pointer too.
    EXPECT_THROW(ReadSoundFileChunks(temp / L"missing.wav", format, offset, size, bigEndian), std::runtime_error);
}

TEST(SoundFileChunksTest, AiffAndAifc)
{
    // Offset 12 + 26 + 16: the FORM header, the COMM chunk (8 + 18) and the SSND header with its 8
    // bytes of offset and block size. 401 bytes at block 4 give 400.
    Result r = Read(Form("AIFF", Comm(2, 16, Rate(44100)) + Ssnd(401)), true);
    EXPECT_EQ(1, r.format.wFormatTag);
    EXPECT_EQ(44100u, r.format.nSamplesPerSec);
    EXPECT_EQ(4, r.format.nBlockAlign);
    EXPECT_EQ(400u, r.size);
    EXPECT_EQ(12u + 26 + 16, r.offset);
    EXPECT_EQ(1, r.bigEndian);
    // The fractional part of the rate is dropped: 22050.7 reads as 22050.
    EXPECT_EQ(22050u, Read(Form("AIFF", Comm(1, 16, Rate(22050.7)) + Ssnd(4)), false).format.nSamplesPerSec);
    // The compression id sets the tag: NONE gives PCM (1), and fl32 in either case as well as fl64
    // give 3. One more byte follows each id.
    struct Case { const char* type; int tag; } types[] = {{"NONE", 1}, {"fl32", 3}, {"FL32", 3}, {"fl64", 3}};
    for (const Case& c : types) {
        EXPECT_EQ(c.tag, Read(Form("AIFC", Comm(1, 32, Rate(8000), std::string(c.type) + "x") + Ssnd(8)), false)
                             .format.wFormatTag);
    }
}

TEST(SoundFileChunksTest, RatesNoIntegerHoldsReadAsZero)
{
    // Two all-ones exponents and 2^70 give no rate that fits. Each reads as 0 and is not refused.
    const std::string rates[] = {Extended(0x7FFF, 0x80000000u), Extended(0xFFFF, 0xC0000000u), Extended(16383 + 70, 0x80000000u)};
    for (const std::string& rate : rates) {
        EXPECT_EQ(0u, Read(Form("AIFF", Comm(1, 16, rate) + Ssnd(4)), false).format.nSamplesPerSec);
    }
}

TEST(SoundFileChunksTest, MalformedFilesAreRefused)
{
    std::string fmt = Fmt(1, 2, 44100, 16);
    std::string comm = Comm(1, 16, Rate(8000));
    // Worked sizes: 65535 channels·4 bytes overflow a 16-bit block align, a block of 8·4 = 32
    // bytes times 0xFFFFFFFF Hz overflows 32 bits, and 14616 bits make 1827-byte samples.
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"under 20 bytes", "RIFF" + Le32(4) + "WAVE" + "abcd"},
        {"not RIFF or FORM", "RIFX" + Le32(4) + "WAVE" + fmt + Data(4)},
        {"RIFF not WAVE", "RIFF" + Le32(4) + "AVI " + fmt + Data(4)},
        {"FORM not AIFF", "FORM" + Be32(4) + "8SVX" + comm + Ssnd(4)},
        {"no format", Riff(Data(8))},
        {"no data", Riff(fmt)},
        {"short fmt", Riff(RiffChunk("fmt ", std::string(14, '\1')) + Data(8))},
        {"data under one block", Riff(fmt + Data(3))},
        {"zero channels", Riff(Fmt(1, 0, 44100, 16) + Data(8))},
        {"zero bits", Riff(Fmt(1, 2, 44100, 0) + Data(8))},
        {"block align over 16 bits", Riff(Fmt(1, 65535, 8000, 32) + Data(8))},
        {"bytes per second over 32 bits", Riff(Fmt(1, 8, 0xFFFFFFFFu, 32) + Data(64))},
        {"65 535-bit samples", Riff(Fmt(1, 2, 44100, 65535) + Data(8))},
        {"AIFF 14 616-bit samples", Form("AIFF", Comm(2, 14616, Rate(44100)) + Ssnd(4000))},
        {"data past the end", Riff(fmt) + "data" + Le32(1000) + "abcd"},
        {"short COMM", Form("AIFF", FormChunk("COMM", std::string(16, '\1')) + Ssnd(4))},
        {"short AIFC COMM", Form("AIFC", comm + Ssnd(4))},
        {"AIFC sowt", Form("AIFC", Comm(1, 16, Rate(8000), "sowtx") + Ssnd(4))},
        {"SSND under 8 bytes", Form("AIFF", comm + FormChunk("SSND", "abc"))},
    };
    for (const Case& c : cases) {
        // Every case has to fail both with and without the tag walk.
        EXPECT_TRUE(Refused(c.bytes, false)) << c.name;
        EXPECT_TRUE(Refused(c.bytes, true)) << c.name;
    }
}

TEST(SoundFileChunksTest, FormatLimits)
{
    // Channels 1..64, bits 1..32 and rates up to 768000 are accepted. Each refusal names the value
    // it rejected.
    struct Case { unsigned channels, bits; double rate; const char* refusal; } cases[] = {
        {1, 1, 8000, nullptr},
        {64, 32, 768000, nullptr},
        {65, 16, 44100, "65 channels are outside 1..64"},
        {137, 16, 44100, "137 channels"},
        {23810, 16, 44100, "23810 channels"},
        {2, 33, 44100, "33-bit samples are outside 1..32"},
        {2, 65535, 44100, "65535-bit"},
        {2, 16, 768001, "sample rate 768001 Hz is above 768000"},
        {2, 16, 4294967295.0, "4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " " + std::to_string(c.bits) + " " + std::to_string(c.rate));
        // One block of data, so each file holds exactly one frame: 65 channels·2 bytes = 130
        // bytes.
        size_t bytes = static_cast<size_t>(c.channels) * ((c.bits + 7) / 8);
        std::string wave = Riff(Fmt(1, c.channels, static_cast<unsigned>(c.rate), c.bits) + Data(bytes));
        std::string aiff = Form("AIFF", Comm(c.channels, c.bits, Rate(c.rate)) + Ssnd(bytes));
        // WAVE and AIFF hold the same limits and give the same messages.
        for (const std::string& file : {wave, aiff}) {
            if (c.refusal) {
                EXPECT_TRUE(Refused(file, true, c.refusal));
            } else {
                Result r = Read(file, true);
                EXPECT_EQ(c.channels, r.format.nChannels);
                EXPECT_EQ(c.bits, r.format.wBitsPerSample);
                EXPECT_EQ(static_cast<DWORD>(c.rate), r.format.nSamplesPerSec);
            }
        }
    }
}

TEST(SoundFileChunksTest, RefusalsNameTheReason)
{
    std::string fmt = Fmt(1, 2, 44100, 16);
    struct Case { const char* reason; std::string bytes; } cases[] = {
        {"no WAVE or AIFF", "RIFX" + Le32(4) + "WAVE" + fmt + Data(4)},
        {"no format chunk", Riff(Data(8))},
        {"no sample data", Riff(fmt)},
        {"\"data\" runs past the end", Riff(fmt) + "data" + Le32(1000) + "abcd"},
        {"compression \"sowt\"", Form("AIFC", Comm(1, 16, Rate(8000), "sowtx") + Ssnd(4))},
        {"cut short", "RIFF" + Le32(4) + "WA"},
    };
    // Each reason has to appear in the message next to the file name.
    for (const Case& c : cases) EXPECT_TRUE(Refused(c.bytes, false, c.reason)) << c.reason;
}

TEST(SoundFileChunksTest, TruncatedFilesAreRefusedAtEveryLength)
{
    std::string files[] = {Riff(Fmt(1, 2, 44100, 16) + Data(8)), Form("AIFF", Comm(2, 16, Rate(8000)) + Ssnd(8))};
    for (const std::string& file : files) {
        // Every prefix of a valid file is refused, from empty up to one byte short.
        for (size_t length = 0; length < file.size(); ++length) {
            EXPECT_TRUE(Refused(file.substr(0, length), false)) << length;
        }
    }
}

// The handle has no inherit flag.
TEST(SoundFileChunksTest, ReturnedHandleIsOwnAndNotInheritable)
{
    TempFolder temp;
    CString path = temp.WriteFile(L"s.wav", Riff(Fmt(1, 1, 8000, 8) + Data(4)));
    WAVEFORMATEX format;
    DWORD offset, size;
    int bigEndian;
    CHandleOwner file(ReadSoundFileChunks(path, format, offset, size, bigEndian));
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(file.Get(), &flags));
    EXPECT_EQ(0u, flags & HANDLE_FLAG_INHERIT);
    // The file stays open for others, deletion included.
    CHandleOwner other(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(other.IsValid());
}

TEST(SoundFileChunksTest, ExtendedToDouble)
{
    // Decodes the 10 big-endian bytes in place.
    auto value = [](const std::string& bytes) { return ExtendedToDouble(reinterpret_cast<const BYTE*>(bytes.data())); };
    EXPECT_EQ(44100.0, value(Rate(44100)));
    EXPECT_EQ(1.0, value(Extended(16383, 0x80000000u)));
    EXPECT_EQ(-2.0, value(Extended(0x8000 | 16384, 0x80000000u)));
    EXPECT_EQ(0.0, value(Extended(0, 0)));
    // Sign bit set with a zero mantissa gives negative zero.
    EXPECT_TRUE(std::signbit(value(Extended(0x8000, 0))));
    // The all-ones exponent with a zero mantissa maps to HUGE_VAL, or to -HUGE_VAL when the sign
    // bit is set.
    EXPECT_EQ(HUGE_VAL, value(Extended(0x7FFF, 0)));
    EXPECT_EQ(-HUGE_VAL, value(Extended(0xFFFF, 0)));
    // A low word of 1 adds 2^-63, so all 64 mantissa bits count.
    EXPECT_EQ(1.0 + std::ldexp(1.0, -63), value(Extended(16383, 0x80000000u, 1)));
}
