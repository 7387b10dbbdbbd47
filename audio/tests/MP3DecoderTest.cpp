#include "DecodeCompare.h"
#include "MP3Decoder.h"
#include "SoundFixtures.h"
#include "TempFolder.h"

#include <stdexcept>

#include <gtest/gtest.h>

TEST(MP3DecoderTest, DecodesStereoAndMonoAsSixteenBitStereo)
{
    REQUIRE_SOUND_FIXTURES();
    for (const wchar_t* name : {L"Stereo.Mp3", L"vbr-mono.mp3"}) {
        SCOPED_TRACE(std::wstring(name));
        CMP3Decoder decoder(SoundFixture(name), 0.5);
        WAVEFORMATEX format = decoder.GetFormat();
        EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
        EXPECT_EQ(2, format.nChannels);
        EXPECT_EQ(16, format.wBitsPerSample);
        EXPECT_EQ(4, format.nBlockAlign);
        EXPECT_EQ(44100u, format.nSamplesPerSec);
        CStereo ours = ReadFloats(decoder, 10 * 44100);
        CStereo reference = SplitInterleaved(SoxReference(name));
        long lag = BestLag(ours, reference, 8000, 2500);
        EXPECT_LT(RmsDifference(ours, reference, lag), 0.02) << lag;
        EXPECT_NEAR(SoxDuration(name), static_cast<double>(ours.Frames()) / 44100, LOSSY_DURATION_TOLERANCE);
        EXPECT_NEAR(SoxDuration(name), decoder.GetDuration(), LOSSY_DURATION_TOLERANCE);
        // The end: the worker is gone and every further read is empty.
        EXPECT_TRUE(decoder.IsFinished());
        EXPECT_EQ(0u, ReadFloats(decoder, 100).Frames());
        if (std::wstring(name) == L"vbr-mono.mp3") {
            EXPECT_EQ(ours.left, ours.right);
        }
    }
}

TEST(MP3DecoderTest, SeekDeliversNoStaleFrames)
{
    REQUIRE_SOUND_FIXTURES();
    CMP3Decoder decoder(SoundFixture(L"long.mp3"), 0.5);
    CStereo reference = SplitInterleaved(SoxReference(L"long.mp3"));
    // Let the worker fill its FIFO from the start, then jump.
    ASSERT_EQ(4096u, ReadFloats(decoder, 4096).Frames());
    Sleep(100);
    double seconds = 3.0;
    decoder.Seek(seconds);
    EXPECT_EQ(3.0, seconds);
    CStereo ours = ReadFloats(decoder, 44100);
    ASSERT_EQ(44100u, ours.Frames());
    // The seek is byte-based, and the frames right behind it lack their bit
    // reservoir and the codec's delay: from the fourth frame on, ours is
    // the stream at about 3 s.
    const long before = 4410;
    CStereo window = Slice(reference, 132300 - before, reference.Frames() - 132300 + before);
    long lag = BestLag(ours, window, 9000, 9000);
    const size_t settle = 3 * 1152;
    EXPECT_LT(RmsDifference(Slice(ours, settle, ours.Frames() - settle), window, lag - static_cast<long>(settle)), 1e-3)
        << lag;
    EXPECT_LT(std::labs(lag + before), 3000) << lag;
    // No frame from before the seek: the head matches nothing of 0.1..0.9 s,
    // where the FIFO stood.
    CStereo head = Slice(ours, 0, 256);
    CStereo early = Slice(reference, 4410, 35280);
    long staleLag = BestLag(early, head, 0, 34000, 256);
    EXPECT_GT(RmsDifference(early, head, staleLag), 0.05) << staleLag;

    seconds = 10;
    decoder.Seek(seconds);
    EXPECT_EQ(decoder.GetDuration(), seconds);
    seconds = -1;
    decoder.Seek(seconds);
    EXPECT_EQ(0.0, seconds);
}

TEST(MP3DecoderTest, RefusesWhatIsNoStream)
{
    REQUIRE_SOUND_FIXTURES();
    TempFolder temp;
    EXPECT_THROW(CMP3Decoder(temp / L"missing.mp3", 0.5), std::runtime_error);
    EXPECT_THROW(CMP3Decoder(temp.WriteFile(L"x.mp3", std::string(5000, 'x')), 0.5), std::runtime_error);
    // A valid header the codec cannot decode: the stream simply ends.
    std::string frames;
    for (int i = 0; i < 20; ++i) frames += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\x55');
    CMP3Decoder garbage(temp.WriteFile(L"g.mp3", frames), 0);
    CStereo out = ReadFloats(garbage, 100000);
    EXPECT_LT(out.Frames(), 100000u);
    EXPECT_TRUE(garbage.IsFinished());
}

TEST(MP3DecoderTest, DestroyingWhileTheFifoIsFullReturns)
{
    REQUIRE_SOUND_FIXTURES();
    CMP3Decoder decoder(SoundFixture(L"long.mp3"), 0.1);
    Sleep(200);
    EXPECT_FALSE(decoder.IsFinished());
}

TEST(MP3DecoderTest, DecodesExactlyTheFramesTheTagCounts)
{
    REQUIRE_SOUND_FIXTURES();
    // Constant bitrate with an Info tag, variable bitrate with a Xing tag.
    for (const wchar_t* name : {L"Stereo.Mp3", L"vbr-mono.mp3", L"long.mp3"}) {
        SCOPED_TRACE(std::wstring(name));
        CMp3StreamInfo info;
        ASSERT_TRUE(ParseMp3File(SoundFixture(name), info));
        ASSERT_GT(info.frameCount, 0u);
        const size_t counted = static_cast<size_t>(info.frameCount) * info.samplesPerFrame;
        CMP3Decoder decoder(SoundFixture(name), 0.5);
        EXPECT_EQ(counted, ReadFloats(decoder, 10 * 44100).Frames());
        // A seek to the start lands behind the tag frame too.
        CMP3Decoder again(SoundFixture(name), 0.5);
        ASSERT_EQ(5000u, ReadFloats(again, 5000).Frames());
        double seconds = 0;
        again.Seek(seconds);
        EXPECT_EQ(counted, ReadFloats(again, 10 * 44100).Frames());
    }
}
