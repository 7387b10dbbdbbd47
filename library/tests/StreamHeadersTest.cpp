/*
 * Tests ReadFlacStreamInfo and ReadVorbisIdentification. Each returns true and fills a
 * CStreamHeader when the file is its format, returns false when it is not, and throws a
 * runtime_error naming the file and the reason when the file is damaged. Flac, Id3v2, OggPage and
 * VorbisId build headers bit by bit from field structs. Try maps the three results onto Outcome so
 * that table-driven cases can state which one they expect. Further tests cover the Vorbis length
 * taken from the last intact page, files written by sox, and missing files.
 */
#include "SoundFixtures.h"
#include "StreamHeaders.h"
#include "TempFolder.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Le32(unsigned v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le64(unsigned long long v) { return Le32(static_cast<unsigned>(v)) + Le32(static_cast<unsigned>(v >> 32)); }

struct FlacFields {
    unsigned rate = 44100, channels = 2, bits = 16;
    unsigned long long total = 1000;
    unsigned minBlock = 4096, maxBlock = 4096;
    unsigned type = 0, length = 34;
};

// "fLaC", a STREAMINFO block of the given fields and 2000 bytes of frames.
std::string Flac(const FlacFields& f)
{
    std::string s = "fLaC";
    s += char(0x80 | f.type);
    s += {char(f.length >> 16), char(f.length >> 8), char(f.length)};
    s += {char(f.minBlock >> 8), char(f.minBlock), char(f.maxBlock >> 8), char(f.maxBlock)};
    s += std::string(6, '\0');
    unsigned c = f.channels - 1, b = f.bits - 1;
    // 20-bit rate, 3-bit channels − 1, 5-bit bits − 1 and a 36-bit total. For 44100 (0xAC44), 2
    // channels and 16 bits this gives 0x0A 0xC4 0x42 0xF0.
    s += {char(f.rate >> 12), char(f.rate >> 4), char(((f.rate & 0xF) << 4) | (c << 1) | (b >> 4)),
          char(((b & 0xF) << 4) | ((f.total >> 32) & 0xF)), char(f.total >> 24), char(f.total >> 16),
          char(f.total >> 8), char(f.total)};
    s += std::string(16, '\x5A');
    return s + std::string(2000, '\x33');
}

std::string Id3v2(unsigned body, bool footer)
{
    std::string s = "ID3";
    // Version 4; flag 0x10 announces a footer. The size is syncsafe, 7 bits per byte: 300 = 2·128
    // + 44 gives 0 0 2 44.
    s += {4, 0, char(footer ? 0x10 : 0), char((body >> 21) & 0x7F), char((body >> 14) & 0x7F),
          char((body >> 7) & 0x7F), char(body & 0x7F)};
    // The footer is "3DI" and 7 more bytes, and is not counted in the size.
    return s + std::string(body, '\0') + (footer ? "3DI" + std::string(7, '\0') : "");
}

// One Ogg page holding one packet of under 255 bytes, its checksum set.
std::string OggPage(unsigned serial, unsigned long long granule, const std::string& packet, unsigned char type = 2)
{
    std::string s = "OggS";
    s += {0, char(type)};
    s += Le64(granule) + Le32(serial) + Le32(0) + Le32(0);
    // One segment, whose lacing value is the packet size.
    s += {1, char(packet.size())};
    s += packet;
    // The checksum is taken over the page while its field is still zero, then written at offset
    // 22.
    std::string crc = Le32(OggPageChecksum(reinterpret_cast<const unsigned char*>(s.data()), s.size()));
    s.replace(22, 4, crc);
    return s;
}

struct VorbisFields {
    unsigned version = 0, channels = 2, rate = 44100;
    unsigned char blocks = 0xB8, framing = 1;
};

std::string VorbisId(const VorbisFields& f)
{
    // Type 1 and "vorbis", version, channels, rate, three bitrates, the block size byte and the
    // framing byte: 30 bytes in all, so the 29-byte case is cut short.
    std::string s = "\x01vorbis" + Le32(f.version);
    s += char(f.channels);
    s += Le32(f.rate) + Le32(0) + Le32(128000) + Le32(0);
    // The low nibble is the short block's exponent and the high one the long block's: 0xB8 gives
    // 256 and 2048. 0x89 makes the long block shorter, 0xE8 gives 2^14 and 0x85 gives 32, and each
    // of these is refused.
    s += {char(f.blocks), char(f.framing)};
    return s;
}

// true maps to HEADER, false to NOT_THIS_FORMAT, and a throw to REFUSED.
enum Outcome { HEADER, NOT_THIS_FORMAT, REFUSED };

struct Read {
    Outcome outcome;
    CStreamHeader header;
    std::string message;
};

// A template, so it takes either reader's function pointer.
template <class Reader> Read Try(Reader reader, const CString& path)
{
    Read r{NOT_THIS_FORMAT, {}, {}};
    try {
        if (reader(path, r.header)) r.outcome = HEADER;
    } catch (const std::runtime_error& e) {
        r.outcome = REFUSED;
        r.message = e.what();
    }
    return r;
}

} // namespace

TEST(StreamHeadersTest, FlacStreamInfoTable)
{
    TempFolder temp;
    // The lambda takes a captureless lambda as a plain function pointer to change one copy of the
    // default fields.
    auto with = [](void (*change)(FlacFields&)) {
        FlacFields f;
        change(f);
        return Flac(f);
    };
    struct Case {
        const char* what;
        std::string bytes;
        Outcome outcome;
        unsigned rate, channels, bits;
        unsigned long long total;
        const char* reason;
    } cases[] = {
        {"plain", Flac({}), HEADER, 44100, 2, 16, 1000, ""},
        {"behind an ID3v2 tag", Id3v2(300, false) + Flac({}), HEADER, 44100, 2, 16, 1000, ""},
        {"behind an ID3v2 tag with footer", Id3v2(5, true) + Flac({}), HEADER, 44100, 2, 16, 1000, ""},
        {"widest", with([](FlacFields& f) { f.rate = 768000, f.channels = 8, f.bits = 32; }), HEADER, 768000, 8, 32,
         1000, ""},
        {"narrowest", with([](FlacFields& f) { f.rate = 1, f.channels = 1, f.bits = 4; }), HEADER, 1, 1, 4, 1000, ""},
        {"unknown total", with([](FlacFields& f) { f.total = 0; }), HEADER, 44100, 2, 16, 0, ""},
        // 2000 bytes of frames cannot hold 2^36 - 1 frames.
        {"total the size cannot hold", with([](FlacFields& f) { f.total = 0xFFFFFFFFFull; }), HEADER, 44100, 2, 16, 0,
         ""},
        {"rate 0", with([](FlacFields& f) { f.rate = 0; }), REFUSED, 0, 0, 0, 0, "sample rate 0"},
        {"rate 768001", with([](FlacFields& f) { f.rate = 768001; }), REFUSED, 0, 0, 0, 0, "sample rate 768001"},
        {"rate 2^20 - 1", with([](FlacFields& f) { f.rate = 0xFFFFF; }), REFUSED, 0, 0, 0, 0, "1048575"},
        {"3 bits", with([](FlacFields& f) { f.bits = 3; }), REFUSED, 0, 0, 0, 0, "sample width 3"},
        {"block sizes", with([](FlacFields& f) { f.maxBlock = 15, f.minBlock = 15; }), REFUSED, 0, 0, 0, 0,
         "block sizes"},
        {"first block not STREAMINFO", with([](FlacFields& f) { f.type = 4; }), REFUSED, 0, 0, 0, 0,
         "not the stream information"},
        {"STREAMINFO of 33 bytes", with([](FlacFields& f) { f.length = 33; }), REFUSED, 0, 0, 0, 0, "33 bytes"},
        {"cut in the marker's block", std::string("fLaC\x00\x00", 6), REFUSED, 0, 0, 0, 0, "cut short"},
        {"cut in STREAMINFO", Flac({}).substr(0, 30), REFUSED, 0, 0, 0, 0, "cut short"},
        {"empty", "", NOT_THIS_FORMAT, 0, 0, 0, 0, ""},
        {"marker cut", "fLa", NOT_THIS_FORMAT, 0, 0, 0, 0, ""},
        {"WAVE", "RIFF....WAVEfmt ", NOT_THIS_FORMAT, 0, 0, 0, 0, ""},
        {"ID3v2 tag with a bad size", std::string("ID3\x04\x00\x00\x80\x00\x00\x00", 10) + Flac({}), NOT_THIS_FORMAT,
         0, 0, 0, 0, ""},
        {"ID3v2 tag before MP3", Id3v2(20, false) + "\xFF\xFB\x90\x00", NOT_THIS_FORMAT, 0, 0, 0, 0, ""},
    };
    // Each case rewrites the same case.flac, so the name in a refusal is checked against it. The
    // bad ID3v2 case has a size byte with its top bit set, which is not taken as a tag, so the
    // file is not FLAC.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString path = temp.WriteFile(L"case.flac", c.bytes);
        Read r = Try(ReadFlacStreamInfo, path);
        ASSERT_EQ(c.outcome, r.outcome) << r.message;
        if (c.outcome == HEADER) {
            EXPECT_EQ(c.rate, r.header.sampleRate);
            EXPECT_EQ(c.channels, r.header.channels);
            EXPECT_EQ(c.bits, r.header.bitsPerSample);
            EXPECT_EQ(c.total, r.header.totalFrames);
        } else if (c.outcome == REFUSED) {
            EXPECT_NE(std::string::npos, r.message.find("case.flac")) << r.message;
            EXPECT_NE(std::string::npos, r.message.find(c.reason)) << r.message;
        }
    }
}

TEST(StreamHeadersTest, VorbisIdentificationTable)
{
    TempFolder temp;
    auto with = [](void (*change)(VorbisFields&)) {
        VorbisFields f;
        change(f);
        return OggPage(7, 0, VorbisId(f));
    };
    struct Case {
        const char* what;
        std::string bytes;
        Outcome outcome;
        unsigned rate, channels;
        const char* reason;
    } cases[] = {
        {"plain", OggPage(7, 0, VorbisId({})), HEADER, 44100, 2, ""},
        {"widest", with([](VorbisFields& f) { f.rate = 768000, f.channels = 255; }), HEADER, 768000, 255, ""},
        {"narrowest", with([](VorbisFields& f) { f.rate = 1, f.channels = 1, f.blocks = 0x66; }), HEADER, 1, 1, ""},
        {"rate 0xFFFFFFFF", with([](VorbisFields& f) { f.rate = 0xFFFFFFFF; }), REFUSED, 0, 0, "rate 4294967295"},
        {"rate 0x7FFFFFFF", with([](VorbisFields& f) { f.rate = 0x7FFFFFFF; }), REFUSED, 0, 0, "2147483647"},
        {"rate 768001", with([](VorbisFields& f) { f.rate = 768001; }), REFUSED, 0, 0, "768001"},
        {"rate 0", with([](VorbisFields& f) { f.rate = 0; }), REFUSED, 0, 0, "sample rate 0"},
        {"no channels", with([](VorbisFields& f) { f.channels = 0; }), REFUSED, 0, 0, "channel count 0"},
        {"version 1", with([](VorbisFields& f) { f.version = 1; }), REFUSED, 0, 0, "version 1"},
        {"no framing bit", with([](VorbisFields& f) { f.framing = 0; }), REFUSED, 0, 0, "damaged"},
        {"long block shorter", with([](VorbisFields& f) { f.blocks = 0x89; }), REFUSED, 0, 0, "damaged"},
        {"block of 2^14", with([](VorbisFields& f) { f.blocks = 0xE8; }), REFUSED, 0, 0, "damaged"},
        {"block of 32", with([](VorbisFields& f) { f.blocks = 0x85; }), REFUSED, 0, 0, "damaged"},
        {"packet cut", OggPage(7, 0, VorbisId({})).substr(0, 50), REFUSED, 0, 0, "cut short"},
        {"page header cut", OggPage(7, 0, VorbisId({})).substr(0, 20), REFUSED, 0, 0, "cut short"},
        {"page version 1", OggPage(7, 0, VorbisId({})).replace(4, 1, "\x01"), REFUSED, 0, 0, "version 1"},
        {"packet of 29 bytes", OggPage(7, 0, VorbisId({}).substr(0, 29)), REFUSED, 0, 0, "cut short"},
        {"Opus", OggPage(7, 0, "OpusHead" + std::string(11, '\x01')), NOT_THIS_FORMAT, 0, 0, ""},
        {"FLAC", std::string("fLaC\x80\x00\x00\x22", 8) + std::string(34, '\0'), NOT_THIS_FORMAT, 0, 0, ""},
        {"empty", "", NOT_THIS_FORMAT, 0, 0, ""},
        {"marker cut", "Ogg", NOT_THIS_FORMAT, 0, 0, ""},
    };
    // Opus and FLAC data count as another format, not as damage, while a bad Ogg page version is
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString path = temp.WriteFile(L"case.ogg", c.bytes);
        Read r = Try(ReadVorbisIdentification, path);
        ASSERT_EQ(c.outcome, r.outcome) << r.message;
        if (c.outcome == HEADER) {
            EXPECT_EQ(c.rate, r.header.sampleRate);
            EXPECT_EQ(c.channels, r.header.channels);
            // Vorbis keeps no sample size in this header, so it stays 0.
            EXPECT_EQ(0u, r.header.bitsPerSample);
            // The page that holds the header carries granule 0.
            EXPECT_EQ(0u, r.header.totalFrames);
        } else if (c.outcome == REFUSED) {
            EXPECT_NE(std::string::npos, r.message.find("case.ogg")) << r.message;
            EXPECT_NE(std::string::npos, r.message.find(c.reason)) << r.message;
        }
    }
}

TEST(StreamHeadersTest, VorbisTotalIsTheLastIntactPagesGranule)
{
    TempFolder temp;
    std::string head = OggPage(7, 0, VorbisId({}));
    // The serial-9 page belongs to another stream, and the ~0 granule marks a page where no packet
    // ends.
    std::string audio = OggPage(7, 1000, std::string(200, '\x11'), 0) + OggPage(9, 5000, std::string(10, '\x22'), 0) +
                        OggPage(7, ~0ull, std::string(100, '\x33'), 0);
    // Header type 4 marks the last page of the stream.
    std::string last = OggPage(7, 3000, std::string(100, '\x44'), 4);
    // A cut or damaged last page falls back to granule 1000. 140000 bytes of junk give 0, so the
    // search from the end does not reach that far back. Granules of 2^40, or with the top bit set,
    // give 0.
    struct Case { const char* what; std::string bytes; unsigned long long total; } cases[] = {
        {"last page", head + audio + last, 3000},
        // Pages of another stream and pages where no packet ends are passed over.
        {"last page cut", head + audio + last.substr(0, 80), 1000},
        {"last page damaged", head + audio + std::string(last).replace(40, 1, "\x45"), 1000},
        {"junk behind", head + audio + last + std::string(140000, 'O'), 0},
        {"granule the size cannot hold", head + OggPage(7, 1ull << 40, "x", 4), 0},
        {"negative granule", head + OggPage(7, 1ull << 63, "x", 4), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStreamHeader header;
        ASSERT_TRUE(ReadVorbisIdentification(temp.WriteFile(L"t.ogg", c.bytes), header));
        EXPECT_EQ(c.total, header.totalFrames);
    }
}

TEST(StreamHeadersTest, FilesSoxWrote)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    struct Case {
        CString path;
        bool flac, vorbis;
        unsigned rate, channels, bits;
        unsigned long long total;
    } cases[] = {
        {SoundFixture(L"f.flac"), true, false, 44100, 2, 16, 88200},
        {SoundFixture(L"q4.flac"), true, false, 48000, 4, 16, 48000},
        {SoundFixture(L"damaged.flac"), true, false, 44100, 2, 16, 88200},
        {temp.WriteFile(L"tagged.flac", Id3v2(1000, false) + FileBytes(SoundFixture(L"f.flac"))), true, false, 44100,
         2, 16, 88200},
        {SoundFixture(L"o.ogg"), false, true, 44100, 2, 0, 88200},
        {SoundFixture(L"Stereo.Mp3"), false, false, 0, 0, 0, 0},
        {SoundFixture(L"w16s.wav"), false, false, 0, 0, 0, 0},
        {SoundFixture(L"junk.ogg"), false, false, 0, 0, 0, 0},
    };
    // Both readers try every file, and neither may throw for the other's format or for MP3 and
    // WAVE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.str());
        CStreamHeader flac, vorbis;
        ASSERT_EQ(c.flac, ReadFlacStreamInfo(c.path, flac));
        ASSERT_EQ(c.vorbis, ReadVorbisIdentification(c.path, vorbis));
        // The header comes from whichever reader claimed the file.
        const CStreamHeader& header = c.flac ? flac : vorbis;
        if (!c.flac && !c.vorbis) continue;
        EXPECT_EQ(c.rate, header.sampleRate);
        EXPECT_EQ(c.channels, header.channels);
        EXPECT_EQ(c.bits, header.bitsPerSample);
        EXPECT_EQ(c.total, header.totalFrames);
    }
}

TEST(StreamHeadersTest, AMissingFileIsRefusedByName)
{
    TempFolder temp;
    // A missing file throws and names the file rather than returning false.
    for (auto reader : {ReadFlacStreamInfo, ReadVorbisIdentification}) {
        Read r = Try(reader, temp / L"missing.flac");
        EXPECT_EQ(REFUSED, r.outcome);
        EXPECT_NE(std::string::npos, r.message.find("missing.flac")) << r.message;
    }
}
