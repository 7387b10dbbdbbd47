/*
 * Drives CDsndPlayer on the real audio device. It checks that each Start and Stop brackets render
 * callbacks with exactly one begin and one end, and that frequency, volume and reset calls still
 * work afterwards.
 */
#include "DsndPlayer.h"

#include <gtest/gtest.h>

#include <atomic>

// The real device, on whatever endpoint the test run gives Wine.
TEST(DsndPlayerTest, StartsAndStopsTheRenderThreadAgainAndAgain)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    CDsndPlayer output(window);
    ASSERT_TRUE(output.Initialize());
    EXPECT_EQ(44100u, output.GetFrequency());
    // Atomic because the callback runs on the render thread while this thread reads the counts.
    std::atomic<int> begins{0}, renders{0}, ends{0};
    output.SetRenderCallback([&](float* const* channels, int count, DWORD frames, IAudioOutput::CRenderState state) {
        if (state == IAudioOutput::RS_BEGIN) ++begins;
        if (state == IAudioOutput::RS_END) ++ends;
        if (state == IAudioOutput::RS_RENDER && count == 2 && frames > 0 && frames <= CDsndPlayer::BUFFER_FRAMES) ++renders;
        return DWORD(0);
    });
    output.Stop();  // on a stopped output: returns at once
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(output.Start());
        // Waits up to 2 s per round for three more qualifying renders, so round two needs six in
        // all.
        for (int i = 0; i < 200 && renders < 3 * round; ++i) Sleep(10);
        output.Stop();
        EXPECT_EQ(round, begins.load());
        EXPECT_EQ(round, ends.load());
    }
    EXPECT_GE(renders.load(), 6);
    EXPECT_TRUE(output.SetFrequency(48000));
    EXPECT_EQ(48000u, output.GetFrequency());
    output.SetVolume(0.5);
    output.Reset();
    DestroyWindow(window);
}
