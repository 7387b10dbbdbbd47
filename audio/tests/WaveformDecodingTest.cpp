#include "Bounded.h"
#include "DshowSampleGrabber.h"
#include "SoundFixtures.h"
#include "StreamHeaders.h"
#include "Text.h"
#include "WaveformFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const int POINT_COUNT = 200;

std::string Narrow(const wchar_t* name)
{
    return std::string(name, name + wcslen(name));
}

// The peaks of sox's decoding (stereo floats) at the same number of points.
// MP3 is merged to one channel by its decoder, as the average of both.
WaveformPtr SoxPeaks(const wchar_t* name, bool merge, bool average)
{
    std::vector<float> samples = SoxReference(name);
    WORD channels = 2;
    if (merge && average) {
        for (size_t i = 0; i + 1 < samples.size(); i += 2) samples[i / 2] = (samples[i] + samples[i + 1]) / 2;
        samples.resize(samples.size() / 2);
        channels = 1;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = channels;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 32;
    format.nBlockAlign = static_cast<WORD>(4 * channels);
    format.nAvgBytesPerSec = 44100 * format.nBlockAlign;
    CWaveformFactory::CParams request(name, name, merge, POINT_COUNT, 0);
    return CWaveformFactory::ComputePeaks(reinterpret_cast<const BYTE*>(samples.data()), samples.size() * 4, format,
                                          false, request);
}

WaveformPtr Compute(const wchar_t* name, bool merge, double seconds = 0)
{
    CString path = SoundFixture(name);
    CWaveformFactory::CParams request(zel::LowerCase(path), path, merge, POINT_COUNT, seconds);
    return CWaveformFactory::ComputeWaveform(request, nullptr);
}

} // namespace

// Each format's waveform lies within 2 (MP3: 3) of the one sox's decoding gives. The
// first and last points of compressed formats are left out: decoders differ
// in the delay they add at the ends (MP3's by several spans).
TEST(WaveformDecodingTest, PeaksMatchSoxForEveryFormat)
{
    REQUIRE_SOUND_FIXTURES();
    struct Case {
        const wchar_t* name;
        int channels;  // of the unmerged waveform
        int edge;      // points left out at each end
        // MP3 is reduced to 8-bit samples, steps of 1/128 of full scale where
        // sox's floats read 1/127 and round toward zero: near -0.7 that alone
        // is a step, and the two MP3 decoders differ by about another.
        int tolerance = 2;
    } cases[] = {
        {L"w8m.wav", 1, 0},      {L"w16s.wav", 2, 0},  {L"w24s.wav", 2, 0},     {L"w32s.wav", 2, 0},
        {L"wf32s.wav", 2, 0},    {L"a16s.aiff", 2, 0}, {L"a24m.aif", 1, 0},     {L"cf32s.aif", 2, 0},
        {L"q4.wav", 2, 0},       {L"Stereo.Mp3", 2, 6, 3}, {L"vbr-mono.mp3", 2, 6, 3}, {L"f.flac", 2, 2},
        {L"o.ogg", 2, 2},        {L"q4.flac", 2, 2},
    };
    for (const Case& test : cases) {
        for (bool merge : {false, true}) {
            // Two different tones averaged beat, and the decoders' delays
            // differ: the spans of both decodings hold different parts of it.
            if (merge && CString(test.name) == L"Stereo.Mp3") continue;
            SCOPED_TRACE(testing::Message() << Narrow(test.name) << (merge ? " merged" : ""));
            WaveformPtr ours = Compute(test.name, merge);
            WaveformPtr sox = SoxPeaks(test.name, merge, zel::LowerCase(test.name).Find(L".mp3") >= 0);
            ASSERT_EQ(POINT_COUNT, ours->points);
            ASSERT_EQ(merge ? 1 : test.channels, ours->channels);
            EXPECT_NEAR(SoxDuration(test.name), ours->duration, 0.1);
            int worst = 0;
            for (int c = 0; c < ours->channels; ++c) {
                for (int j = test.edge; j < POINT_COUNT - test.edge; ++j) {
                    worst = std::max(worst, std::abs(ours->minimum[c][j] - sox->minimum[c][j]));
                    worst = std::max(worst, std::abs(ours->maximum[c][j] - sox->maximum[c][j]));
                }
            }
            EXPECT_LE(worst, test.tolerance);
        }
    }
}

TEST(WaveformDecodingTest, SecondsLimitWhatIsDecoded)
{
    REQUIRE_SOUND_FIXTURES();
    for (const wchar_t* name : {L"w16s.wav", L"Stereo.Mp3", L"f.flac"}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_NEAR(0.5, Compute(name, false, 0.5)->duration, 1e-3);
    }
}

TEST(WaveformDecodingTest, FilesThatCannotBeDecodedThrow)
{
    REQUIRE_SOUND_FIXTURES();
    for (const wchar_t* name : {L"junk.ogg", L"missing.wav", L"missing.mp3", L"missing.flac"}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_ANY_THROW(Compute(name, false));
    }
}

TEST(DshowSampleGrabberTest, CollectsTheWholeFileOrItsFirstSeconds)
{
    REQUIRE_SOUND_FIXTURES();
    struct Case {
        double seconds;
        size_t frames;  // 0: the whole file
    } cases[] = {{0, 0}, {1, 44100}, {0.25, 11025}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seconds);
        CDshowSampleGrabber grabber(SoundFixture(L"f.flac"), test.seconds);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(grabber.Finished(), 10000));
        EXPECT_EQ(WAVE_FORMAT_PCM, grabber.Format().wFormatTag);
        EXPECT_EQ(4, grabber.Format().nBlockAlign);
        size_t frames = grabber.Data().size() / 4;
        if (test.frames)
            EXPECT_EQ(test.frames, frames);
        else
            EXPECT_NEAR(SoxDuration(L"f.flac") * 44100, static_cast<double>(frames), 1.0);
    }
}

TEST(DshowSampleGrabberTest, MoreThanTwoChannelsArriveAsPcm)
{
    REQUIRE_SOUND_FIXTURES();
    CDshowSampleGrabber grabber(SoundFixture(L"q4.flac"), 0);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(grabber.Finished(), 10000));
    EXPECT_EQ(WAVE_FORMAT_PCM, grabber.Format().wFormatTag);
    EXPECT_EQ(4, grabber.Format().nChannels);
    EXPECT_FALSE(grabber.Data().empty());
}

TEST(DshowSampleGrabberTest, AMissingFileHasNoSourceFilter)
{
    REQUIRE_SOUND_FIXTURES();
    try {
        CDshowSampleGrabber grabber(SoundFixture(L"missing.flac"), 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("ソースファイルに対応するフィルタが見つかりませんでした。", error.what());
    }
}

TEST(DshowSampleGrabberTest, DestructionWhileTheGraphRunsStopsIt)
{
    REQUIRE_SOUND_FIXTURES();
    auto grabber = std::make_unique<CDshowSampleGrabber>(SoundFixture(L"long.mp3"), 0);
    // Only the destruction counts: the first graph of a process starts GStreamer.
    DWORD start = GetTickCount();
    grabber.reset();
    EXPECT_LT(GetTickCount() - start, 5000u);
}

TEST(DshowSampleGrabberTest, AGraphThatHangsCostsItsBoundNotTheCaller)
{
    REQUIRE_SOUND_FIXTURES();
    // A source filter that never returns (a file on a lost network path);
    // it returns once the grabber has given up on it.
    struct Gate {
        CHandleOwner entered{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        CHandleOwner open{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    };
    auto gate = std::make_shared<Gate>();
    auto hangs = [gate](IGraphBuilder*, const CString&, IBaseFilter**) -> HRESULT {
        SetEvent(gate->entered.Get());
        WaitForSingleObject(gate->open.Get(), INFINITE);
        return E_FAIL;
    };
    auto failure = std::make_shared<std::string>();
    CString path = SoundFixture(L"f.flac");
    EXPECT_TRUE(RunsWithin(5000, [path, hangs, failure] {
        try {
            CDshowSampleGrabber grabber(path, 0, hangs, 500);
        } catch (const std::runtime_error& e) {
            *failure = e.what();
        }
    }));
    // The first graph of a process may take longer than the bound to reach the source.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(gate->entered.Get(), 20000));
    EXPECT_EQ("フィルタグラフが時間内に応答しませんでした。", *failure);
    SetEvent(gate->open.Get());
}

// A Vorbis identification header with an absurd rate would crash the graph's
// decoder: the grabber refuses the file before it builds one.
TEST(DshowSampleGrabberTest, AnAbsurdVorbisRateIsRefusedBeforeAGraphIsBuilt)
{
    REQUIRE_SOUND_FIXTURES();
    std::ifstream in(SoundFixture(L"o.ogg").GetString(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 58u);
    // First page: 27-byte header, its lacing values, then the packet:
    // 0x01 "vorbis", version (4), channels (1), rate (4).
    size_t segments = bytes[26];
    size_t pageSize = 27 + segments;
    for (size_t i = 0; i < segments; ++i) pageSize += bytes[27 + i];
    size_t rate = 27 + segments + 7 + 4 + 1;
    for (size_t i = 0; i < 4; ++i) bytes[rate + i] = 0xFF;
    unsigned checksum = OggPageChecksum(bytes.data(), pageSize);
    for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<unsigned char>(checksum >> (8 * i));
    CString path = SoundFixture(L"absurd-rate.ogg");
    std::ofstream(path.GetString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    DWORD start = GetTickCount();
    EXPECT_THROW(CDshowSampleGrabber(path, 0), std::runtime_error);
    CWaveformFactory::CParams request(zel::LowerCase(path), path, false, 100, 0);
    EXPECT_THROW(CWaveformFactory::ComputeWaveform(request, nullptr), std::runtime_error);
    EXPECT_LT(GetTickCount() - start, 2000u);
    DeleteFileW(path);
}
