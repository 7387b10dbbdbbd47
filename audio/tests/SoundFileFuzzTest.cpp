// Mutated copies of small sound files (cut short, bytes flipped, fields set
// to extreme values) through every reader and decoder: none may crash or
// hang, and whatever they accept stays inside the limits.
#include "Bounded.h"
#include "Mp3StreamInfo.h"
#include "SoundFileChunks.h"
#include "SoundFixtures.h"
#include "SoundSource.h"
#include "StreamHeaders.h"
#include "TempFolder.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One mutation of the seed; most land in the headers, where the fields are.
std::string Mutate(const std::string& seed, std::mt19937& random)
{
    // head covers the first 256 bytes, or the whole file if it is shorter; three of the four
    // mutations stay inside it.
    std::string bytes = seed;
    size_t head = std::min<size_t>(bytes.size(), 256);
    switch (random() % 4) {
    case 0:
        // Truncates to a random length below the original; the caller's check that the seed
        // exceeds 1000 bytes keeps the modulus from being zero.
        bytes.resize(random() % bytes.size());
        break;
    case 1:
        // Flips one to eight single bits inside the head.
        for (unsigned n = 1 + random() % 8; n > 0; --n) {
            bytes[random() % head] ^= static_cast<char>(1 << (random() % 8));
        }
        break;
    case 2: {
        // Writes an extreme value, 1, 2 or 4 bytes wide, at a random head offset in either byte
        // order; 0xFFFF written 4 wide little-endian lays down FF FF 00 00. at stays below head -
        // width, so the write never leaves the head.
        static const unsigned extremes[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFF, 0x8000, 0xFF};
        unsigned value = extremes[random() % 7];
        size_t width = 1u << (random() % 3);
        size_t at = random() % (head - width);
        bool bigEndian = random() % 2;
        for (size_t i = 0; i < width; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * (bigEndian ? width - 1 - i : i)));
        }
        break;
    }
    default:
        // Overwrites 1 to 16 bytes anywhere in the file with random values.
        for (unsigned n = 1 + random() % 16; n > 0; --n) bytes[random() % bytes.size()] = static_cast<char>(random());
        break;
    }
    return bytes;
}

// A refusal must say which file and why.
void ExpectNamed(const std::runtime_error& e, const std::string& name)
{
    // The message must contain the file name followed by ": " and at least one more character, the
    // reason.
    std::string message = e.what();
    EXPECT_NE(std::string::npos, message.find(name + ": ")) << message;
    EXPECT_GT(message.size(), name.size() + 2) << message;
}

// Each header parser must either accept and report values inside the bounds below, or throw a
// runtime_error that names the file; any other exception type escapes and fails the test.
void CheckParsers(const CString& path, const std::string& name, size_t size)
{
    WAVEFORMATEX format = {};
    DWORD offset = 0, dataSize = 0;
    int bigEndian = 0;
    CSoundFileTags tags;
    try {
        // The returned handle is owned, so it is closed even when an expectation fails; offset is
        // widened to size_t before dataSize is added, so the sum cannot wrap below size.
        CHandleOwner file(ReadSoundFileChunks(path, format, offset, dataSize, bigEndian, &tags));
        EXPECT_GE(format.nChannels, 1);
        EXPECT_LE(format.nChannels, 64);
        EXPECT_GE(format.wBitsPerSample, 1);
        EXPECT_LE(format.wBitsPerSample, 32);
        EXPECT_LE(format.nSamplesPerSec, 768000u);
        EXPECT_LE(static_cast<size_t>(offset) + dataSize, size);
    } catch (const std::runtime_error& e) {
        ExpectNamed(e, name);
    }

    CMp3StreamInfo info;
    if (ParseMp3File(path, info)) {
        EXPECT_GE(info.sampleRate, 8000u);
        EXPECT_LE(info.sampleRate, 48000u);
        // No MP3 stream is under 8 kbit/s: 1000 bytes a second (900 with rounding).
        EXPECT_LE(Mp3Duration(info), size / 900.0 + 0.1) << info.frameCount;
        EXPECT_LE(info.firstAudioFrame, size);
    }

    // The FLAC and Vorbis readers share one signature; false means the file is not of that kind,
    // which is not a failure.
    for (auto reader : {ReadFlacStreamInfo, ReadVorbisIdentification}) {
        CStreamHeader header;
        try {
            if (!reader(path, header)) continue;
            EXPECT_GE(header.sampleRate, 1u);
            EXPECT_LE(header.sampleRate, MAX_STREAM_SAMPLE_RATE);
            EXPECT_GE(header.channels, 1u);
            EXPECT_LE(header.channels, MAX_VORBIS_CHANNELS);
            // 8192 frames per byte is the same loose ceiling the decoding check applies.
            EXPECT_LE(header.totalFrames, size * 8192ull);
        } catch (const std::runtime_error& e) {
            ExpectNamed(e, name);
        }
    }
}

struct Decoded {
    // opened and frames are atomic because the decoding thread writes them while this thread reads
    // them after the bound.
    std::atomic<bool> opened{false};
    std::atomic<unsigned long long> frames{0};
    WAVEFORMATEX format = {};
    std::string refusal;
};

// Opens the file as the player does and reads it to its end.
void Decode(const CString& path, Decoded& out)
{
    // Any runtime_error from opening or reading is kept as the refusal; opened shows whether the
    // constructor got as far as the format.
    try {
        CSoundSource source(path);
        out.format = source.GetFormat();
        out.opened = true;
        std::vector<float> left(4410), right(4410);
        float* destination[2] = {left.data(), right.data()};
        for (DWORD got; (got = source.Read(4410, destination)) > 0;) out.frames += got;
    } catch (const std::runtime_error& e) {
        out.refusal = e.what();
    }
}

} // namespace

TEST(SoundFileFuzzTest, MutatedFilesStayInsideTheLimits)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    // A fixed seed makes each run try the same mutations, so a failure reproduces.
    std::mt19937 random(20261217);
    // parsed is the number of mutated copies made of each seed; only the first decoded of them are
    // also decoded.
    struct Seed { const wchar_t* name; int parsed, decoded; } seeds[] = {
        {L"fuzz.wav", 30, 6}, {L"fuzz.aif", 30, 6}, {L"fuzz.mp3", 30, 6}, {L"fuzz.flac", 30, 5}, {L"fuzz.ogg", 30, 5},
    };
    for (const Seed& seed : seeds) {
        std::string original = FileBytes(SoundFixture(seed.name));
        ASSERT_GT(original.size(), 1000u);
        // substr(4) drops the four characters of "fuzz" and keeps the dot and extension, so each
        // copy goes to the same kind of reader as its seed.
        std::wstring extension = std::wstring(seed.name).substr(4);
        for (int i = 0; i < seed.parsed; ++i) {
            std::wstring file = L"m" + std::to_wstring(i) + extension;
            // The names are ASCII, so widening back character by character gives the text that
            // refusal messages must contain.
            std::string name(file.begin(), file.end());
            std::string bytes = Mutate(original, random);
            SCOPED_TRACE(name);
            CString path = temp.WriteFile(file.c_str(), bytes);
            CheckParsers(path, name, bytes.size());
            if (i >= seed.decoded) continue;
            auto decoded = std::make_shared<Decoded>();
            // The lambda captures path and the shared_ptr by value, so it does not depend on this
            // loop's locals.
            ASSERT_TRUE(RunsWithin(30000, [path, decoded] { Decode(path, *decoded); })) << "hangs";
            if (decoded->opened) {
                const WAVEFORMATEX& format = decoded->format;
                EXPECT_GE(format.nSamplesPerSec, 1u);
                EXPECT_LE(format.nSamplesPerSec, 768000u);
                EXPECT_GE(format.nChannels, 1);
                EXPECT_LE(format.nChannels, 64);
                // No format here makes more than a few thousand frames of a byte.
                EXPECT_LE(decoded->frames, bytes.size() * 8192ull);
            } else {
                // A file that does not open must be refused with a message naming it.
                EXPECT_NE(std::string::npos, decoded->refusal.find(name + ": ")) << decoded->refusal;
            }
        }
    }
}
