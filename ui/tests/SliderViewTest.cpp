/*
 * These tests drive the volume slider with mouse messages at y = 5. A press on the track jumps the
 * volume to the cursor, while a press on the thumb keeps the thumb's offset from the cursor. Drags
 * clamp the volume to 0 through 1, and a release returns the slider to idle, after which moves
 * change nothing. Painting shows the filled part of the track following the volume.
 */
#include "FakeViewServices.h"
#include "SkinImages.h"
#include "SliderView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

namespace {

// A slider of the background's size (106 wide): the 92-pixel track starts at 7.
class SliderViewTest : public ::testing::Test {
protected:
    // Sized to background image 93; the asserts pin the track geometry that the volume arithmetic
    // below relies on.
    void SetUp() override
    {
        SkinImagePtr background = GetSkinImage(93);
        RECT rect = {0, 0, background->GetWidth(), background->GetHeight()};
        ASSERT_TRUE(slider.Create(host.Window(), rect));
        ASSERT_EQ(7, slider.TrackLeft());
        ASSERT_EQ(92, CSliderView::TrackWidth());
    }
    void Send(UINT message, int x) { ::SendMessageW(slider, message, MK_LBUTTON, MAKELPARAM(x, 5)); }

    ViewHost host{200, 100};
    FakeViewServices services;
    CSliderView slider{services};
};

TEST_F(SliderViewTest, TrackPressJumpsAndDragsClampAtBothEnds)
{
    services.volume = 0.5; // thumb at 7 + 46 = 53
    Send(WM_LBUTTONDOWN, 30);
    EXPECT_EQ(CSliderView::MODE_TRACK, slider.m_mode);
    // A press at 30 gives (30 - 7) / 92 = 23/92; a move to 76 gives 69/92; 300 clamps to 1 and -50
    // clamps to 0.
    EXPECT_DOUBLE_EQ(23.0 / 92, services.volume);
    Send(WM_MOUSEMOVE, 76);
    EXPECT_DOUBLE_EQ(69.0 / 92, services.volume);
    Send(WM_MOUSEMOVE, 300);
    EXPECT_DOUBLE_EQ(1, services.volume);
    Send(WM_MOUSEMOVE, -50);
    EXPECT_DOUBLE_EQ(0, services.volume);
    Send(WM_LBUTTONUP, -50);
    EXPECT_EQ(CSliderView::MODE_IDLE, slider.m_mode);
    // After the release, moves no longer change the volume.
    Send(WM_MOUSEMOVE, 60);
    EXPECT_DOUBLE_EQ(0, services.volume);
}

TEST_F(SliderViewTest, ThumbPressKeepsItsOffsetToTheCursor)
{
    services.volume = 0.5; // thumb at 53, half width 6
    // 47 and 59 are the thumb's edges (53 minus or plus 6); moving 23 pixels adds 23/92 = 0.25,
    // and 46 falls just outside, on the track.
    for (int x : {47, 59}) {
        SCOPED_TRACE(x);
        services.volume = 0.5;
        Send(WM_LBUTTONDOWN, x);
        EXPECT_EQ(CSliderView::MODE_THUMB, slider.m_mode);
        EXPECT_DOUBLE_EQ(0.5, services.volume);
        Send(WM_MOUSEMOVE, x + 23);
        EXPECT_DOUBLE_EQ(0.75, services.volume);
        Send(WM_MOUSEMOVE, x + 200);
        EXPECT_DOUBLE_EQ(1, services.volume);
        Send(WM_LBUTTONUP, x);
    }
    Send(WM_LBUTTONDOWN, 46);
    EXPECT_EQ(CSliderView::MODE_TRACK, slider.m_mode);
}

TEST_F(SliderViewTest, FilledPartFollowsTheVolume)
{
    // Below the thumb's reach: the filled track left of the value, the empty one right of it.
    services.volume = 0.25;
    // Invalidated before each Paint so the new volume is drawn.
    slider.Invalidate();
    const ViewPixels quarter = ViewHost::Paint(slider);
    services.volume = 1;
    slider.Invalidate();
    const ViewPixels full = ViewHost::Paint(slider);
    const int y = 11; // the middle rows, where the track has its colour
    // At 0.25 the value sits at 7 + 23 = 30: x = 10 is filled in both pictures, while x = 60 is
    // filled only at full volume.
    EXPECT_EQ(quarter.At(10, y), full.At(10, y));
    EXPECT_NE(quarter.At(60, y), full.At(60, y));
}

} // namespace
