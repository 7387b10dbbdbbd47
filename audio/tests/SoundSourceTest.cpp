/*
 * Exercises CSoundSource, which opens a sound file and delivers two float channels through Read.
 * WAV and AIFF go through its own reader, MP3 through CMP3Decoder and the rest through DirectShow.
 * Reads go through ReadAll, 4410 frames at a time, and are compared with sox's decoding from
 * SoxReference and SoxDuration: exactly for the own reader, and within an RMS tolerance at the
 * best lag for lossy decoders. Further tests cover reads that report starvation instead of
 * waiting, seeks that clamp, mono duplicated into both channels, and refusals that name the file
 * and the reason.
 */
#include "Bounded.h"
#include "DecodeCompare.h"
#include "DshowDecoder.h"
#include "MP3Decoder.h"
#include "SoundFixtures.h"
#include "SoundSource.h"
#include "TempFolder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// Reads the source to its end, 4410 frames at a time as the player does.
CStereo ReadAll(CSoundSource& source)
{
    // Appends only the got frames of each read, since the rest of the buffers still holds the
    // previous read; a read of 0 ends the loop.
    CStereo out;
    std::vector<float> left(4410), right(4410);
    float* destination[2] = {left.data(), right.data()};
    for (DWORD got; (got = source.Read(4410, destination)) > 0;) {
        out.left.insert(out.left.end(), left.begin(), left.begin() + got);
        out.right.insert(out.right.end(), right.begin(), right.begin() + got);
    }
    return out;
}

// Little-endian 32-bit field for hand-built RIFF headers, e.g. 44100 becomes 44 AC 00 00.
std::string Le32(unsigned v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

} // namespace

TEST(SoundSourceTest, OwnReaderMatchesSox)
{
    REQUIRE_SOUND_FIXTURES();
    const wchar_t* names[] = {L"w8m.wav",   L"w16s.wav",  L"w16m.wav",  L"w24s.wav", L"w32s.wav",
                              L"wf32s.wav", L"LOOP.WAV",  L"tagged.wav", L"a16s.aiff", L"a24m.aif",
                              L"c16s.aif",  L"cf32s.aif", L"q4.wav"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(std::wstring(name));
        CSoundSource source(SoundFixture(name));
        // No decoder exists for these files: the source reads them itself.
        EXPECT_FALSE(source.TakeDecoder());
        CStereo ours = ReadAll(source);
        CStereo reference = SplitInterleaved(SoxReference(name));
        // The own reader adds no delay, so frame counts must match exactly and each sample within
        // 1e-6.
        ASSERT_EQ(reference.Frames(), ours.Frames());
        for (size_t i = 0; i < ours.Frames(); ++i) {
            ASSERT_NEAR(reference.left[i], ours.left[i], 1e-6) << i;
            ASSERT_NEAR(reference.right[i], ours.right[i], 1e-6) << i;
        }
        // After reading to the end, the position equals the file's duration in seconds.
        EXPECT_NEAR(SoxDuration(name), source.GetPosition(), 1e-9);
    }
}

TEST(SoundSourceTest, DecodersMatchSoxWithinLossyTolerance)
{
    REQUIRE_SOUND_FIXTURES();
    // MP3 by the ACM decoder whatever the case of its extension, the rest
    // through DirectShow.
    struct Case { const wchar_t* name; double tolerance; DWORD channelsDelivered; bool mp3; } cases[] = {
        {L"Stereo.Mp3", 0.02, 2, true}, {L"vbr-mono.mp3", 0.02, 2, true}, {L"long.mp3", 0.02, 2, true},
        {L"f.flac", 1e-4, 2, false},    {L"o.ogg", 2e-3, 2, false},       {L"q4.flac", 1e-4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        CSoundSource source(SoundFixture(c.name));
        WAVEFORMATEX format = source.GetFormat();
        // Decoders deliver PCM; mono MP3 still arrives as two channels, while q4.flac keeps its
        // four.
        EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
        EXPECT_EQ(c.channelsDelivered, format.nChannels);
        CStereo ours = ReadAll(source);
        CStereo reference = SplitInterleaved(SoxReference(c.name));
        // The RMS difference is taken at the lag BestLag returns, so the delay a decoder adds at
        // the start is not counted as error.
        long lag = BestLag(ours, reference, 8000, 2500);
        EXPECT_LT(RmsDifference(ours, reference, lag), c.tolerance) << "lag " << lag;
        // Decoded length in seconds, e.g. 88200 frames at 44100 Hz give 2.0.
        double seconds = static_cast<double>(ours.Frames()) / format.nSamplesPerSec;
        EXPECT_NEAR(SoxDuration(c.name), seconds, LOSSY_DURATION_TOLERANCE);
        // TakeDecoder hands the decoder over; it is taken only after ReadAll, so it is expected to
        // be finished and to know its duration.
        std::unique_ptr<IDecoder> decoder = source.TakeDecoder();
        ASSERT_TRUE(decoder);
        EXPECT_EQ(c.mp3, dynamic_cast<CMP3Decoder*>(decoder.get()) != nullptr);
        EXPECT_EQ(!c.mp3, dynamic_cast<CDshowDecoder*>(decoder.get()) != nullptr);
        EXPECT_NEAR(SoxDuration(c.name), decoder->GetDuration(), LOSSY_DURATION_TOLERANCE);
        EXPECT_TRUE(decoder->IsFinished());
    }
}

TEST(SoundSourceTest, ReadsThatNeverWaitGiveTheWholeSoundAndItsEnd)
{
    REQUIRE_SOUND_FIXTURES();
    for (const wchar_t* name : {L"w16s.wav", L"Stereo.Mp3", L"f.flac"}) {
        SCOPED_TRACE(std::wstring(name));
        // Each file is read twice: once with blocking reads for the expected samples, once with
        // reads that pass a starved flag.
        CSoundSource waiting(SoundFixture(name));
        CStereo expected = ReadAll(waiting);
        CSoundSource source(SoundFixture(name));
        CStereo ours;
        int starvedReads = 0;
        // A read that took a starved decoder for its end would stop short; one
        // that missed the end would never stop.
        EXPECT_TRUE(RunsWithin(30000, [&] {
            std::vector<float> left(4410), right(4410);
            float* destination[2] = {left.data(), right.data()};
            for (;;) {
                // starved is reset to true before each read, so a Read that leaves it unset counts
                // as starved.
                bool starved = true;
                DWORD got = source.Read(4410, destination, &starved);
                ours.left.insert(ours.left.end(), left.begin(), left.begin() + got);
                ours.right.insert(ours.right.end(), right.begin(), right.begin() + got);
                // The sound has ended only when a read is short and not starved; a short starved
                // read means the decoder had nothing more yet.
                if (!starved && got < 4410) return;
                if (starved) {
                    ++starvedReads;
                    Sleep(1);
                }
            }
        }));
        EXPECT_EQ(expected.Frames(), ours.Frames());
        EXPECT_TRUE(expected.left == ours.left && expected.right == ours.right);
        // The own WAV reader never has to wait, so it is never starved.
        if (std::wstring(name) == L"w16s.wav") EXPECT_EQ(0, starvedReads);
    }
}

TEST(SoundSourceTest, MonoFilesGiveEqualChannels)
{
    REQUIRE_SOUND_FIXTURES();
    for (const wchar_t* name : {L"w16m.wav", L"vbr-mono.mp3"}) {
        CSoundSource source(SoundFixture(name));
        CStereo ours = ReadAll(source);
        // More than 40000 frames keeps an empty decoding from passing the equality check.
        ASSERT_GT(ours.Frames(), 40000u);
        EXPECT_EQ(ours.left, ours.right) << std::wstring(name);
    }
}

TEST(SoundSourceTest, OwnReaderSeeksAndReadsToTheEnd)
{
    REQUIRE_SOUND_FIXTURES();
    CSoundSource source(SoundFixture(L"w16s.wav"));
    double seconds = -3;
    // Seeking clamps and writes the clamped time back: -3 becomes 0, and 99 becomes the file's
    // 2-second length.
    source.Seek(seconds);
    EXPECT_EQ(0.0, seconds);
    EXPECT_EQ(0.0, source.GetPosition());

    seconds = 99;
    source.Seek(seconds);
    EXPECT_DOUBLE_EQ(2.0, seconds);
    std::vector<float> left(100), right(100);
    float* destination[2] = {left.data(), right.data()};
    // At the end a read returns no frames.
    EXPECT_EQ(0u, source.Read(100, destination));

    // 40 frames before the end of the 88200-frame file: a read of 100 returns just 40, the first
    // being frame 88160 of sox's decoding and the last frame 88199.
    seconds = (88200 - 40) / 44100.0;
    source.Seek(seconds);
    EXPECT_EQ(40u, source.Read(100, destination));
    EXPECT_DOUBLE_EQ(2.0, source.GetPosition());
    CStereo reference = SplitInterleaved(SoxReference(L"w16s.wav"));
    EXPECT_FLOAT_EQ(reference.left[88200 - 40], left[0]);
    EXPECT_FLOAT_EQ(reference.right[88199], right[39]);
}

TEST(SoundSourceTest, UnplayableFilesThrow)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    // A RIFF/WAVE built by hand: a 16-byte fmt chunk and a data chunk of 32 zero bytes; the RIFF
    // size counts the four bytes of "WAVE" plus both chunks.
    std::string fmt64 = "fmt " + Le32(16) + std::string("\x03\x00\x02\x00", 4) + Le32(44100) + Le32(0) +
                        std::string("\x10\x00\x40\x00", 4);
    std::string data = "data" + Le32(32) + std::string(32, '\0');
    CString float64 = temp.WriteFile(L"f64.wav", "RIFF" + Le32(static_cast<unsigned>(4 + fmt64.size() + data.size())) +
                                                     "WAVE" + fmt64 + data);
    // Each path must make the constructor throw: an unplayable format, two missing files, a file
    // DirectShow cannot decode, and 5000 bytes of text named as MP3.
    const CString paths[] = {float64, temp / L"missing.wav", temp / L"missing.mp3", SoundFixture(L"junk.ogg"),
                             temp.WriteFile(L"text.mp3", std::string(5000, 'x'))};
    for (const CString& path : paths) {
        EXPECT_THROW(CSoundSource source(path), std::exception) << path.str();
    }
}

TEST(SoundSourceTest, RefusalsNameTheFileAndTheReason)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    // Builds a two-channel 44100 Hz file with the given tag and bit width, a byte rate of 0 and a
    // block alignment of 4 whatever the width.
    auto wave = [&temp](const wchar_t* name, unsigned tag, unsigned bits) {
        std::string fmt = "fmt " + Le32(16) + std::string{char(tag), char(tag >> 8), 2, 0} + Le32(44100) + Le32(0) +
                          std::string{4, 0, char(bits), 0};
        std::string data = "data" + Le32(32) + std::string(32, '\0');
        return temp.WriteFile(name, "RIFF" + Le32(static_cast<unsigned>(4 + fmt.size() + data.size())) + "WAVE" + fmt +
                                        data);
    };
    // Each case pairs a file with a phrase its refusal must contain besides the file name; the two
    // 0x674F cases give the same reason, so the tag is reported even when the bit width is 0.
    struct Case { CString path; const char* name; const char* reason; } cases[] = {
        {wave(L"vorbis.wav", 0x674F, 16), "vorbis.wav", "format tag 0x674F is neither PCM nor float"},
        {wave(L"vorbis0.wav", 0x674F, 0), "vorbis0.wav", "format tag 0x674F is neither PCM nor float"},
        {wave(L"adpcm.wav", 2, 4), "adpcm.wav", "format tag 0x0002"},
        {wave(L"f64.wav", 3, 64), "f64.wav", "64-bit samples"},
        {wave(L"f16.wav", 3, 16), "f16.wav", "float samples of 16 bits"},
        {wave(L"i12.wav", 1, 12), "i12.wav", "12-bit samples cannot be played"},
        {temp / L"missing.wav", "missing.wav", "cannot be opened"},
        {temp / L"missing.mp3", "missing.mp3", "cannot be opened"},
        {temp.WriteFile(L"text.mp3", std::string(5000, 'x')), "text.mp3", "no MP3 stream"},
        {SoundFixture(L"junk.ogg"), "junk.ogg", "DirectShow cannot decode it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CSoundSource source(c.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(std::string::npos, message.find(c.name)) << message;
            EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
        }
    }
}
