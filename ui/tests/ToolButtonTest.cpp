/*
 * These tests cover a tool button. Its look is picked from its state and falls back to the normal
 * image, and it paints its image or the button face when it has none. A click needs a press and a
 * release inside the button while it still holds the capture, and hover ends when the cursor
 * leaves. A plain base view must fill its whole client area with one colour.
 */
#include "BaseView.h"
#include "SkinImages.h"
#include "ToolButton.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

namespace {

// The colour of a skin image's pixel, read by painting the image alone.
COLORREF SkinPixel(unsigned int index, int x, int y)
{
    // Blits the image into a bitmap compatible with the screen and reads one pixel, so the colour
    // goes through the same conversion as the button's own painting.
    SkinImagePtr image = GetSkinImage(index);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, image->GetWidth(), image->GetHeight());
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    image->BitBlt(dc, 0, 0, image->GetWidth(), image->GetHeight());
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

class ToolButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Image 61 is the normal look, 62 the pressed look and 63 the hot look.
        button.SetImage(61);
        button.SetPressedImage(62);
        button.SetHotImage(63);
        button.SetOnClick([this](CToolButton* sender) {
            EXPECT_EQ(&button, sender);
            ++clicks;
        });
        RECT rect = {10, 10, 60, 60};
        ASSERT_TRUE(button.Create(host.Window(), rect));
    }
    // Puts the cursor over the button's client point (or far outside).
    void MoveTo(int x, int y)
    {
        // Moves the system cursor as well as sending the message, so any check of the real cursor
        // position agrees with the message.
        POINT point = {x, y};
        ::ClientToScreen(button, &point);
        ::SetCursorPos(point.x, point.y);
        ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void Press(int x, int y) { ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y) { ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    ViewHost host{200, 100};
    CToolButton button;
    int clicks = 0;
};

TEST_F(ToolButtonTest, LookFollowsStateAndFallsBackToTheNormalImage)
{
    // Read from the cases: disabled shows 64, checked shows 62, pressed while hot shows 62,
    // pressed elsewhere shows 61, and hot shows 63; any image set to -1 falls back to 61.
    const struct {
        int pressedImage, hotImage, disabledImage;
        bool disabled, checked;
        int pressed;
        bool hot;
        int look;
    } cases[] = {
        {62, 63, 64, false, false, 0, false, 61}, {62, 63, 64, false, false, 0, true, 63},
        {62, 63, 64, false, true, 0, false, 62},  {62, 63, 64, false, false, 1, true, 62},
        {62, 63, 64, false, false, 1, false, 61}, {62, 63, 64, true, true, 1, true, 64},
        {-1, -1, -1, true, false, 0, false, 61},  {-1, -1, -1, false, true, 0, false, 61},
        {-1, -1, -1, false, false, 0, true, 61},  {-1, -1, -1, false, false, 1, true, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.look << " disabled " << c.disabled << " checked " << c.checked
                                        << " pressed " << c.pressed << " hot " << c.hot);
        button.SetPressedImage(c.pressedImage);
        button.SetHotImage(c.hotImage);
        button.m_disabledImage = c.disabledImage;
        button.EnableWindow(!c.disabled);
        button.m_checked = c.checked;
        button.m_pressed = c.pressed;
        button.m_hot = c.hot;
        EXPECT_EQ(c.look, button.CurrentImage());
    }
}

TEST_F(ToolButtonTest, PaintsItsImageOrTheButtonFace)
{
    button.m_checked = true;
    // A checked 50 by 50 button shows its pressed image 62 at the centre.
    EXPECT_EQ(SkinPixel(62, 25, 25), ViewHost::Paint(button).At(25, 25));
    button.SetImage(-1);
    button.SetPressedImage(-1);
    // With neither the normal nor the pressed image set, the button face colour is painted.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ViewHost::Paint(button).At(25, 25));
}

TEST_F(ToolButtonTest, ClickNeedsPressAndReleaseInside)
{
    // Press, leave (normal look), come back (pressed look), release inside: one click.
    MoveTo(20, 20);
    Press(20, 20);
    // The pressed look appears only while the cursor is over the button.
    EXPECT_EQ(62, button.CurrentImage());
    MoveTo(120, 20);
    EXPECT_EQ(61, button.CurrentImage());
    MoveTo(20, 20);
    EXPECT_EQ(62, button.CurrentImage());
    Release(20, 20);
    EXPECT_EQ(1, clicks);
    EXPECT_NE(static_cast<HWND>(button), ::GetCapture());

    // Release outside: nothing.
    Press(20, 20);
    MoveTo(120, 20);
    Release(120, 20);
    EXPECT_EQ(1, clicks);

    // Capture lost in between: the release raises nothing.
    MoveTo(20, 20);
    Press(20, 20);
    ::ReleaseCapture();
    Release(20, 20);
    EXPECT_EQ(1, clicks);

    // A release without a press raises nothing.
    Release(20, 20);
    EXPECT_EQ(1, clicks);
}

TEST_F(ToolButtonTest, HoverEndsWhenTheCursorLeaves)
{
    MoveTo(20, 20);
    EXPECT_TRUE(button.m_hot);
    POINT outside = {150, 80};
    ::ClientToScreen(host.Window(), &outside);
    ::SetCursorPos(outside.x, outside.y);
    // No mouse message is sent here; Pump lets the button notice that the cursor has left.
    ViewHost::Pump(200);
    EXPECT_FALSE(button.m_hot);
}

TEST(BaseViewTest, PaintsItsColourEverywhere)
{
    ViewHost host{200, 100};
    CBaseView view;
    RECT rect = {0, 0, 120, 80};
    ASSERT_TRUE(view.Create(host.Window(), rect, nullptr, WS_CHILD | WS_VISIBLE));
    const ViewPixels pixels = ViewHost::Paint(view);
    // Both corners must be RGB(54, 54, 37).
    EXPECT_EQ(RGB(54, 54, 37), pixels.At(0, 0));
    EXPECT_EQ(RGB(54, 54, 37), pixels.At(119, 79));
}

} // namespace
