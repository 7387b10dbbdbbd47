#include "DsndFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A looping buffer of 16-bit stereo frames whose play cursor the test moves
// and which can stay lost for a number of restores.
class FakeBuffer : public IDirectSoundBuffer {
public:
    explicit FakeBuffer(DWORD bytes) : data(bytes, 0) {}

    std::vector<BYTE> data;
    DWORD playCursor = 0;
    DWORD writeLead = 0;      // bytes the write cursor runs ahead of the play cursor
    int lostForRestores = 0;  // Restore calls that leave the buffer lost
    bool lost = false;
    int restores = 0;
    bool playing = true;
    int plays = 0;
    HRESULT stopResult = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override
    {
        if (lost) return DSERR_BUFFERLOST;
        *play = playCursor;
        if (write) *write = (playCursor + writeLead) % static_cast<DWORD>(data.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX, DWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override
    {
        *status = lost ? DSBSTATUS_BUFFERLOST : DSBSTATUS_PLAYING;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* region1, LPDWORD bytes1, LPVOID* region2,
                                   LPDWORD bytes2, DWORD) override
    {
        if (lost) return DSERR_BUFFERLOST;
        DWORD size = static_cast<DWORD>(data.size());
        DWORD first = bytes < size - offset ? bytes : size - offset;
        *region1 = &data[offset];
        *bytes1 = first;
        *region2 = first < bytes ? &data[0] : nullptr;
        *bytes2 = bytes - first;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Play(DWORD, DWORD, DWORD flags) override
    {
        if (lost) return DSERR_BUFFERLOST;
        ++plays;
        playing = (flags & DSBPLAY_LOOPING) != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override
    {
        playCursor = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVolume(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPan(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        if (SUCCEEDED(stopResult)) playing = false;
        return stopResult;
    }
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Restore() override
    {
        ++restores;
        if (lostForRestores > 0) {
            --lostForRestores;
            return DSERR_BUFFERLOST;
        }
        // Back, but stopped: its content is gone.
        lost = false;
        playing = false;
        std::fill(data.begin(), data.end(), BYTE(0x55));
        return S_OK;
    }

    SHORT Sample(DWORD frame, int channel) const
    {
        return *reinterpret_cast<const SHORT*>(&data[frame * 4 + channel * 2]);
    }
};

struct Channels {
    explicit Channels(DWORD frames) : left(frames), right(frames) {}
    std::vector<float> left;
    std::vector<float> right;
    float* const pointers[2] = {left.data(), right.data()};
};

} // namespace

TEST(DsndFillTest, WritesClampedSixteenBitFramesAcrossTheWrap)
{
    FakeBuffer buffer(40);  // 10 frames
    Channels channels(10);
    const float values[] = {1.5f, -1.5f, 0.5f, -0.5f, 0.0f, 1.0f};
    dsnd::CFillCursor cursor;
    cursor.write = 32;       // frame 8: two frames before the end
    buffer.playCursor = 16;  // frame 4: six frames to fill, wrapping
    IAudioOutput::RenderCallback callback = [&](float* const* out, int count, DWORD frames,
                                                IAudioOutput::CRenderState state) -> DWORD {
        EXPECT_EQ(2, count);
        EXPECT_EQ(IAudioOutput::RS_RENDER, state);
        EXPECT_EQ(6u, frames);
        if (frames != 6) return 0;
        for (DWORD i = 0; i < frames; ++i) {
            out[0][i] = values[i];
            out[1][i] = -values[i];
        }
        return frames;
    };
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, callback));
    EXPECT_EQ(16u, cursor.write);
    EXPECT_FALSE(cursor.replaceable);
    const DWORD frameOf[] = {8, 9, 0, 1, 2, 3};
    const SHORT expected[] = {32767, -32767, 16383, -16383, 0, 32767};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], buffer.Sample(frameOf[i], 0)) << i;
        EXPECT_EQ(-expected[i], buffer.Sample(frameOf[i], 1)) << i;
    }
}

TEST(DsndFillTest, WithoutCallbackWritesSilence)
{
    FakeBuffer buffer(40);
    std::fill(buffer.data.begin(), buffer.data.end(), 0x55);
    Channels channels(10);
    std::fill(channels.left.begin(), channels.left.end(), 0.7f);  // stale floats of an earlier tick
    dsnd::CFillCursor cursor;
    buffer.playCursor = 20;
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, nullptr));
    for (DWORD frame = 0; frame < 5; ++frame) EXPECT_EQ(0, buffer.Sample(frame, 0));
    EXPECT_EQ(0x5555, static_cast<USHORT>(buffer.Sample(5, 0)));
}

TEST(DsndFillTest, ALostBufferIsRestoredAtMostOncePerTick)
{
    FakeBuffer buffer(40);
    Channels channels(10);
    buffer.lost = true;
    buffer.lostForRestores = 2;
    buffer.playCursor = 8;
    buffer.writeLead = 4;  // once back, the fill runs from frame 3 a lap round to the play cursor
    dsnd::CFillCursor cursor;
    int calls = 0;
    IAudioOutput::RenderCallback callback = [&](float* const*, int, DWORD frames, IAudioOutput::CRenderState) {
        ++calls;
        return frames;
    };
    EXPECT_FALSE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, callback));
    EXPECT_EQ(1, buffer.restores);
    EXPECT_FALSE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, callback));
    EXPECT_EQ(2, buffer.restores);
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, callback));
    EXPECT_EQ(3, buffer.restores);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(8u, cursor.write);
    EXPECT_EQ(HRESULT(S_OK), dsnd::RestoreLostBuffer(&buffer));
    EXPECT_EQ(3, buffer.restores);
}

TEST(DsndFillTest, VolumeInHundredthsOfADecibel)
{
    struct Case {
        double volume;
        LONG attenuation;
    } cases[] = {
        {0.0, -10000}, {0.000001, -10000}, {0.0001, -8000}, {1.0, 0}, {0.5, -602},
        {-1.0, -10000}, {2.0, 0}, {std::nan(""), -10000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.attenuation, dsnd::VolumeToAttenuation(c.volume)) << c.volume;
}

TEST(DsndFillTest, ABufferLostOnceIsRestoredAndPlaysAgain)
{
    FakeBuffer buffer(40);
    Channels channels(10);
    buffer.lost = true;
    buffer.playing = false;
    buffer.playCursor = 8;
    buffer.writeLead = 8;  // the device writes from frame 4
    dsnd::CFillCursor cursor;
    cursor.write = 12;
    IAudioOutput::RenderCallback callback = [&](float* const* out, int, DWORD frames, IAudioOutput::CRenderState) {
        for (DWORD i = 0; i < frames; ++i) out[0][i] = out[1][i] = 0.5f;
        return frames;
    };
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 40, cursor, channels.pointers, callback));
    EXPECT_EQ(1, buffer.restores);
    EXPECT_EQ(1, buffer.plays);
    EXPECT_TRUE(buffer.playing);
    // Sound resumes just past the write cursor and runs a lap to the play cursor;
    // the garbage a restore leaves behind is cleared.
    EXPECT_EQ(8u, cursor.write);
    for (DWORD frame = 4; frame < 12; ++frame) EXPECT_EQ(16383, buffer.Sample(frame % 10, 0)) << frame;
    for (DWORD frame = 2; frame < 4; ++frame) EXPECT_EQ(0, buffer.Sample(frame, 1)) << frame;
}

TEST(DsndFillTest, ResetClearsRewindsAndPlaysFromTheWriteCursor)
{
    struct Case {
        const char* name;
        bool playing;
        HRESULT stop;
        bool result;
        int plays;
        DWORD writeCursor;
    } cases[] = {
        {"playing", true, S_OK, true, 1, 12},
        {"stopped output", false, S_OK, true, 0, 0},
        {"stop refused", true, DSERR_GENERIC, false, 1, 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeBuffer buffer(40);
        std::fill(buffer.data.begin(), buffer.data.end(), BYTE(0x55));
        buffer.playCursor = 24;
        buffer.writeLead = 10;  // not on a frame: the fill starts at the next whole frame
        buffer.stopResult = test.stop;
        dsnd::CFillCursor cursor;
        cursor.write = 36;
        EXPECT_EQ(test.result, dsnd::ResetBuffer(&buffer, 40, test.playing, cursor));
        EXPECT_EQ(0u, buffer.playCursor);
        EXPECT_EQ(test.plays, buffer.plays);
        EXPECT_EQ(test.writeCursor, cursor.write);
        EXPECT_TRUE(cursor.replaceable);
        EXPECT_TRUE(std::all_of(buffer.data.begin(), buffer.data.end(), [](BYTE b) { return b == 0; }));
    }
}

namespace {

// Fills with every frame at value and keeps the first keep of them.
IAudioOutput::RenderCallback Sound(float value, DWORD keep)
{
    return [value, keep](float* const* out, int, DWORD frames, IAudioOutput::CRenderState) {
        for (DWORD i = 0; i < frames && i < keep; ++i) out[0][i] = out[1][i] = value;
        return keep < frames ? keep : frames;
    };
}

} // namespace

TEST(DsndFillTest, SoundAfterReplaceableSilenceIsHeardWithoutWaitingALap)
{
    FakeBuffer buffer(80);  // 20 frames
    Channels channels(20);
    buffer.writeLead = 8;   // the device holds 2 frames past the play cursor
    dsnd::CFillCursor cursor;
    cursor.replaceable = true;  // as after Reset

    // Nothing to play yet: silence up to the play cursor, all of it replaceable.
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 80, cursor, channels.pointers, Sound(0.0f, 0)));
    EXPECT_TRUE(cursor.replaceable);
    // 3 frames later the sound arrives: it starts just past the device's write
    // cursor (frame 5), not behind the silence written a lap ahead.
    buffer.playCursor = 12;
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 80, cursor, channels.pointers, Sound(0.5f, 100)));
    EXPECT_FALSE(cursor.replaceable);
    EXPECT_EQ(12u, cursor.write);
    for (DWORD frame = 0; frame < 20; ++frame)
        EXPECT_EQ(frame >= 3 && frame < 5 ? 0 : 16383, buffer.Sample(frame, 0)) << frame;
}

TEST(DsndFillTest, SoundKeptBeforeReplaceableSilenceIsContinuedSeamlessly)
{
    FakeBuffer buffer(80);
    Channels channels(20);
    buffer.writeLead = 8;
    dsnd::CFillCursor cursor;
    cursor.replaceable = true;
    // 6 frames of sound from frame 2, then the source runs dry.
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 80, cursor, channels.pointers, Sound(0.5f, 6)));
    EXPECT_EQ(32u, cursor.write);
    // One frame later more sound follows the kept frames at once (frame 8)
    // and runs round to the play cursor.
    buffer.playCursor = 4;
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 80, cursor, channels.pointers, Sound(0.75f, 100)));
    EXPECT_EQ(4u, cursor.write);
    // Frame 1 alone was never written: the play cursor stood there.
    for (DWORD frame = 0; frame < 20; ++frame) {
        SHORT expected = frame == 1 ? 0 : frame >= 2 && frame < 8 ? 16383 : 24575;
        EXPECT_EQ(expected, buffer.Sample(frame, 0)) << frame;
    }
    // Kept sound fills a lap again: the next fill covers only what was played.
    buffer.playCursor = 12;
    int calls = 0;
    DWORD offered = 0;
    IAudioOutput::RenderCallback count = [&](float* const*, int, DWORD frames, IAudioOutput::CRenderState) {
        ++calls;
        offered = frames;
        return frames;
    };
    ASSERT_TRUE(dsnd::FillBuffer(&buffer, 80, cursor, channels.pointers, count));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(2u, offered);
}
