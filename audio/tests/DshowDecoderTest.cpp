#include "DecodeCompare.h"
#include "DshowDecoder.h"
#include "SoundFixtures.h"
#include "TempFolder.h"

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(DshowDecoderTest, SeeksWhileRunning)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"f.flac"), 0.5);
    EXPECT_NEAR(2.0, decoder.GetDuration(), 1e-3);
    CStereo reference = SplitInterleaved(SoxReference(L"f.flac"));
    ASSERT_EQ(1000u, ReadFloats(decoder, 1000).Frames());
    double seconds = 1.0;
    decoder.Seek(seconds);
    EXPECT_NEAR(1.0, seconds, 0.05);
    CStereo ours = ReadFloats(decoder, 4410);
    ASSERT_EQ(4410u, ours.Frames());
    // Lossless: the frames are exactly those at the position reached.
    size_t at = static_cast<size_t>(seconds * 44100 + 0.5);
    EXPECT_LT(RmsDifference(ours, Slice(reference, at, 8820), 0), 1e-4);

    seconds = 7;
    decoder.Seek(seconds);
    EXPECT_NEAR(decoder.GetDuration(), seconds, 1e-3);
}

TEST(DshowDecoderTest, SeekAfterTheEndChangesNothing)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"o.ogg"), 0.5);
    EXPECT_GT(ReadFloats(decoder, 200000).Frames(), 80000u);
    EXPECT_TRUE(decoder.IsFinished());
    double seconds = 0.5;
    decoder.Seek(seconds);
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
        EXPECT_THROW(CDshowDecoder(path, 0.5), std::runtime_error) << path.str();
    }
}

TEST(DshowDecoderTest, DamagedStreamEndsEarly)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowDecoder decoder(SoundFixture(L"damaged.flac"), 0.5);
    CStereo ours = ReadFloats(decoder, 200000);
    EXPECT_LT(ours.Frames(), 88200u);
    EXPECT_TRUE(decoder.IsFinished());
    CStereo reference = SplitInterleaved(SoxReference(L"f.flac"));
    ASSERT_GT(ours.Frames(), 4096u);
    EXPECT_LT(RmsDifference(Slice(ours, 0, 4096), reference, 0), 1e-4);
}
