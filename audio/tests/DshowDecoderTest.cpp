/*
 * Tests CDshowDecoder against sox's decoding of the same fixtures. The tests cover seeking while
 * the decoder runs and after it has finished, with the worker delayed at chosen steps of the seek.
 * They check that undecodable, damaged, cut or implausible files are refused or end early, with
 * the file name and reason in the message and within time bounds. A final test opens files from
 * threads in each COM apartment model. A second constructor argument of 0 means one second of
 * buffer, as the comment in one test says.
 */
#include "DecodeCompare.h"
#include "Bounded.h"
#include "DshowDecoder.h"
#include "Path.h"
#include "SoundFixtures.h"
#include "StreamHeaders.h"
#include "TempFolder.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// A second into f.flac from near its start: the position reached is the one
// asked for, and the frames read next are exactly those there (lossless).
void ExpectSeekToOneSecond(CDshowDecoder& decoder)
{
    CStereo reference = SplitInterleaved(SoxReference(L"f.flac"));
    // Reading 1000 frames first makes the seek start from a running decoder.
    ASSERT_EQ(1000u, ReadFloats(decoder, 1000).Frames());
    double seconds = 1.0;
    decoder.Seek(seconds);
    // Seek takes seconds by reference and writes back the position it reached.
    ASSERT_NEAR(1.0, seconds, 0.05);
    CStereo ours = ReadFloats(decoder, 4410);
    ASSERT_EQ(4410u, ours.Frames());
    // The position reached is rounded to a frame index: 1.0 s gives frame 44100.
    size_t at = static_cast<size_t>(seconds * 44100 + 0.5);
    // The reference slice is twice as long as ours, but RmsDifference skips reference frames that
    // have no counterpart, so only the 4410 frames read are compared; lag 0 holds because FLAC is
    // lossless.
    EXPECT_LT(RmsDifference(ours, Slice(reference, at, 8820), 0), 1e-4);
    // About 1.1 s into a 2 s file, the decoder has not finished.
    EXPECT_FALSE(decoder.IsFinished());
}

} // namespace

TEST(DshowDecoderTest, SeeksWhileRunning)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"f.flac"), 0.5);
    EXPECT_NEAR(2.0, decoder.GetDuration(), 1e-3);
    ExpectSeekToOneSecond(decoder);

    double seconds = 7;
    // A seek past the 2 s file is reported back as the file's duration.
    decoder.Seek(seconds);
    EXPECT_NEAR(decoder.GetDuration(), seconds, 1e-3);
}

TEST(DshowDecoderTest, SeekLandsWhereAskedWhileTheWorkerIsHeld)
{
    REQUIRE_SOUND_FIXTURES();
    // The worker held at one point of the seek, as a busy machine may hold
    // it, while the graph's own thread goes on: after the waiting callback
    // is freed, and after the new position is set.
    for (int held : {1, 2}) {
        SCOPED_TRACE(held);
        auto steps = std::make_shared<int>(0);
        // The callback counts the seek's steps and sleeps 300 ms at step held, 1 or 2; the counter
        // is shared so that each call sees the earlier ones.
        CDshowDecoder decoder(SoundFixture(L"f.flac"), 0.5, [steps, held] {
            if (++*steps == held) Sleep(300);
        });
        ExpectSeekToOneSecond(decoder);
    }
}

TEST(DshowDecoderTest, SeekAfterTheEndChangesNothing)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"o.ogg"), 0.5);
    // The decoder is read past the end of o.ogg, more than 80000 frames, until it reports
    // finished.
    EXPECT_GT(ReadFloats(decoder, 200000).Frames(), 80000u);
    EXPECT_TRUE(decoder.IsFinished());
    double seconds = 0.5;
    decoder.Seek(seconds);
    // After the end a seek leaves seconds as given and yields no more frames.
    EXPECT_EQ(0.5, seconds);
    EXPECT_EQ(0u, ReadFloats(decoder, 100).Frames());
}

TEST(DshowDecoderTest, DestroyingWhileTheCallbackWaitsReturns)
{
    REQUIRE_SOUND_FIXTURES();
    // Both files outlast their FIFO (buffer 0 means one second).
    struct Case { const wchar_t* name; double buffer; WORD channels; DWORD rate; } cases[] = {
        {L"q4.flac", 0.05, 4, 48000}, {L"f.flac", 0.0, 2, 44100}};
    for (const Case& c : cases) {
        CDshowDecoder decoder(SoundFixture(c.name), c.buffer);
        WAVEFORMATEX format = decoder.GetFormat();
        EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
        EXPECT_EQ(c.channels, format.nChannels);
        EXPECT_EQ(c.channels * 2, format.nBlockAlign);
        EXPECT_EQ(c.rate * c.channels * 2, format.nAvgBytesPerSec);
        // The pause lets the FIFO fill and the callback wait, so the decoder is destroyed at the
        // end of the iteration while that callback is blocked.
        Sleep(200);
        EXPECT_FALSE(decoder.IsFinished()) << c.buffer;
    }
}

TEST(DshowDecoderTest, FilesWithoutPcmAreRefused)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    const CString paths[] = {SoundFixture(L"junk.ogg"), SoundFixture(L"damaged.ogg"), temp / L"missing.flac",
                             temp.WriteFile(L"empty.ogg", ""), temp.WriteFile(L"text.flac", "fLaC and then nothing")};
    for (const CString& path : paths) {
        // Each file must fail in the constructor with std::runtime_error.
        EXPECT_THROW(CDshowDecoder(path, 0.5), std::runtime_error) << path.str();
    }
}

TEST(DshowDecoderTest, DamagedStreamEndsEarly)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"damaged.flac"), 0.5);
    CStereo ours = ReadFloats(decoder, 200000);
    // 88200 frames are two seconds at 44100; the damaged copy must end sooner.
    EXPECT_LT(ours.Frames(), 88200u);
    EXPECT_TRUE(decoder.IsFinished());
    CStereo reference = SplitInterleaved(SoxReference(L"f.flac"));
    ASSERT_GT(ours.Frames(), 4096u);
    // The frames delivered before the damage must still match the intact file.
    EXPECT_LT(RmsDifference(Slice(ours, 0, 4096), reference, 0), 1e-4);
}

namespace {

void PutLe32(std::string& bytes, size_t at, unsigned value)
{
    // Writes value as four little-endian bytes.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The file names here are ASCII.
std::string Ascii(const CString& text)
{
    // Each wide character is narrowed on its own, which works only for ASCII.
    return std::string(text.str().begin(), text.str().end());
}

// o.ogg with its identification header's sample rate changed, the first
// page's checksum made to fit, so that a decoder would take it.
std::string OggWithRate(unsigned rate)
{
    std::string bytes = FileBytes(SoundFixture(L"o.ogg"));
    size_t id = bytes.find("\x01vorbis");
    // The new rate is written at a fixed offset from the found header marker.
    PutLe32(bytes, id + 12, rate);
    size_t segments = static_cast<unsigned char>(bytes[26]);
    size_t length = 27 + segments;
    // The page length is the header plus its segment table plus each segment's size taken from
    // that table.
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[27 + i]);
    PutLe32(bytes, 22, OggPageChecksum(reinterpret_cast<const unsigned char*>(bytes.data()), length));
    return bytes;
}

// f.flac with the STREAMINFO sample rate changed.
std::string FlacWithRate(unsigned rate)
{
    std::string bytes = FileBytes(SoundFixture(L"f.flac"));
    // The rate's bits are spread over bytes 18 to 20, and the low four bits already in byte 20 are
    // kept.
    bytes[18] = static_cast<char>(rate >> 12);
    bytes[19] = static_cast<char>(rate >> 4);
    bytes[20] = static_cast<char>(((rate & 0xF) << 4) | (bytes[20] & 0x0F));
    return bytes;
}

} // namespace

TEST(DshowDecoderTest, AbsurdHeadersAreRefusedBeforeTheGraph)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    struct Case { const wchar_t* name; std::string bytes; const char* reason; } cases[] = {
        {L"rate-ffffffff.ogg", OggWithRate(0xFFFFFFFF), "sample rate 4294967295"},
        {L"rate-7fffffff.ogg", OggWithRate(0x7FFFFFFF), "sample rate 2147483647"},
        {L"rate-0.ogg", OggWithRate(0), "sample rate 0"},
        {L"rate-0.flac", FlacWithRate(0), "sample rate 0"},
        {L"rate-1000000.flac", FlacWithRate(1000000), "sample rate 1000000"},
        // The content decides, not the name.
        {L"vorbis.wma", OggWithRate(0xFFFFFFFF), "sample rate 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        CString path = temp.WriteFile(c.name, c.bytes);
        DWORD start = GetTickCount();
        try {
            CDshowDecoder decoder(path, 0.5);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // The message must name both the file and the reason.
            EXPECT_NE(std::string::npos, message.find(Ascii(c.name))) << message;
            EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
        }
        // Refusal within one second is required.
        EXPECT_LT(GetTickCount() - start, 1000u);
    }
}

TEST(DshowDecoderTest, RefusalsNameTheFileAndTheReason)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    struct Case { CString path; const char* reason; } cases[] = {
        {SoundFixture(L"junk.ogg"), "DirectShow cannot decode it"},
        {temp / L"missing.flac", "cannot be opened"},
        {temp.WriteFile(L"text.flac", "fLaC and then nothing"), "stream information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.str());
        try {
            CDshowDecoder decoder(c.path, 0.5);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(std::string::npos, message.find(Ascii(zel::ExtractFileName(c.path)))) << message;
            EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
        }
    }
}

TEST(DshowDecoderTest, FlacCutShortInItsFramesEndsWithinBounds)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    std::string whole = FileBytes(SoundFixture(L"f.flac"));
    const size_t lengths[] = {whole.size() / 2, whole.size() - 1, 8192, 42};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        CString path = temp.WriteFile(L"cut.flac", whole.substr(0, length));
        // frames stays -1 when the constructor throws, which still passes the bound checked below.
        auto frames = std::make_shared<std::atomic<long>>(-1);
        // The lambda captures by value, and the shared pointers keep the results alive for as long
        // as the lambda exists.
        bool ended = RunsWithin(30000, [path, frames] {
            try {
                CDshowDecoder decoder(path, 0.5);
                *frames = static_cast<long>(ReadFloats(decoder, 200000).Frames());
            } catch (const std::runtime_error&) {
            }
        });
        ASSERT_TRUE(ended);
        EXPECT_LT(*frames, 88200);
    }
}

TEST(DshowDecoderTest, OpensFromThreadsInAnyComApartment)
{
    REQUIRE_SOUND_FIXTURES();
    CStereo expected = Slice(SplitInterleaved(SoxReference(L"f.flac")), 0, 4410);
    // 0: a thread that never initialises COM.
    const DWORD models[] = {0, COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED};
    for (DWORD model : models) {
        SCOPED_TRACE(model);
        auto outcome = std::make_shared<std::string>("did not end");
        auto difference = std::make_shared<double>(1.0);
        CString path = SoundFixture(L"f.flac");
        bool ended = RunsWithin(30000, [model, path, outcome, difference, expected] {
            // COM is uninitialised only when this thread's initialisation succeeded.
            bool com = model != 0 && SUCCEEDED(CoInitializeEx(nullptr, model));
            try {
                CDshowDecoder decoder(path, 0.5);
                CStereo ours = ReadFloats(decoder, 4410);
                *difference = RmsDifference(ours, expected, 0);
                *outcome = "opened";
            } catch (const std::runtime_error& e) {
                *outcome = e.what();
            }
            if (com) CoUninitialize();
        });
        ASSERT_TRUE(ended);
        // Every model, including a thread without COM, must open and decode the file.
        EXPECT_EQ("opened", *outcome);
        EXPECT_LT(*difference, 1e-4);
    }
}
