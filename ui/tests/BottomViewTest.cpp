/*
 * Tests the bottom strip view: its buttons, seek bar, time digits, waveform and bookmark-bar grip.
 * The view is hosted in a 1000×200 ViewHost, and FakeViewServices supplies the player state while
 * recording seeks, layouts and bar heights. Create makes the child window and swaps the view's
 * clock for the fixture's now, so mouse-move throttling depends only on values the test sets.
 * Tests change service fields and then call UpdateLayout or Redraw before reading positions, image
 * indices, tooltips or pixels.
 */
#include "BottomView.h"
#include "FakeViewServices.h"
#include "TextTable.h"
#include "ViewHost.h"
#include "Waveform.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

class BottomViewTest : public ::testing::Test {
protected:
    void Create(int width)
    {
        // The window gets whatever height the current layout asks for.
        RECT rect = {0, 0, width, view.GetHeight()};
        ASSERT_TRUE(view.Create(host.Window(), rect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
        // Replaced after creation. The tests advance now by hand to simulate time between mouse
        // moves.
        view.m_clock = [this] { return now; };
    }
    // Returns the button's rectangle in its parent's client coordinates.
    static RECT Place(const std::shared_ptr<CToolButton>& button)
    {
        RECT rect = {};
        ::GetWindowRect(*button, &rect);
        ::MapWindowPoints(nullptr, ::GetParent(*button), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // MK_LBUTTON is passed as wParam for every message, and the client coordinates are packed into
    // lParam.
    void Send(UINT message, int x, int y) { ::SendMessageW(view, message, MK_LBUTTON, MAKELPARAM(x, y)); }
    // Moves the system cursor to the screen position of the client point, so it agrees with the
    // coordinates of the messages sent next.
    void CursorTo(int x, int y)
    {
        POINT point = {x, y};
        ::ClientToScreen(view, &point);
        ::SetCursorPos(point.x, point.y);
    }

    ViewHost host{1000, 200};
    FakeViewServices services;
    CBottomView view{services};
    DWORD now = 1000;
};

TEST_F(BottomViewTest, HeightsFollowTheLayout)
{
    // The normal layout is 84 pixels high; the slim layout reports 138.
    EXPECT_EQ(84, view.GetHeight());
    view.m_slim = true;
    EXPECT_EQ(138, view.GetHeight());
}

TEST_F(BottomViewTest, ButtonsFollowWidthLayoutAndTreeWidth)
{
    Create(800);
    // Each case gives the strip's width, layout and folder-pane width, the expected left edges of
    // three buttons, and whether Previous and Next are visible.
    const struct {
        int width;
        bool slim;
        int treeWidth;
        int bookmarkX, playX, stopX;
        bool previousShown;
    } cases[] = {
        {800, false, 290, 297, 800 - 50 - 38 - 21, 800 - 38 - 50 - 38 - 27, true},
        {800, true, 290, 297, 800 - 50 - 15, 800 - 38 - 50 - 21, false},
        // A narrow folder pane: the file buttons start where the folder buttons end.
        {1000, false, 50, 9 + 3 * 26 + 22, 1000 - 50 - 38 - 21, 1000 - 38 - 50 - 38 - 27, true},
        {600, false, 400, 407, 600 - 50 - 38 - 21, 600 - 38 - 50 - 38 - 27, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " slim " << c.slim << " tree " << c.treeWidth);
        // The folder pane's width comes from the services and sets where the file buttons begin.
        services.treeWidth = c.treeWidth;
        view.m_slim = c.slim;
        view.SetWindowPos(nullptr, 0, 0, c.width, view.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        view.UpdateLayout();
        EXPECT_EQ(c.bookmarkX, Place(view.GetBookmarkButton()).left);
        EXPECT_EQ(c.bookmarkX + 26, Place(view.GetFilePropertyButton()).left);
        // After the delete button comes its separator's room.
        EXPECT_EQ(c.bookmarkX + 3 * 26 + 7 + 4, Place(view.GetColumnsButton()).left);
        EXPECT_EQ(c.playX, Place(view.GetPlayButton()).left);
        EXPECT_EQ(c.stopX, Place(view.GetStopButton()).left);
        // Previous and Next are shown only in the normal layout.
        EXPECT_EQ(c.previousShown, view.GetPreviousButton()->IsWindowVisible() != FALSE);
        EXPECT_EQ(c.previousShown, view.GetNextButton()->IsWindowVisible() != FALSE);
    }
}

TEST_F(BottomViewTest, TogglesAndLoopShowTheirState)
{
    Create(800);
    // Each toggle's image index depends on its state in the services. These are the indices for
    // the fake's initial state; the ones after UpdateLayout are for the flipped states.
    EXPECT_EQ(156, view.GetBookmarkBarButton()->m_image);
    EXPECT_EQ(159, view.GetTimeBarButton()->m_image);
    EXPECT_EQ(82, view.GetLoopButton()->m_image);
    services.barShown = false;
    services.timeBarShown = true;
    services.waveColumnShown = true;
    services.looping = true;
    view.UpdateLayout();
    EXPECT_EQ(153, view.GetBookmarkBarButton()->m_image);
    EXPECT_EQ(162, view.GetTimeBarButton()->m_image);
    // Each state also has its own pressed image.
    EXPECT_EQ(163, view.GetTimeBarButton()->m_pressedImage);
    EXPECT_EQ(168, view.GetWaveFormButton()->m_image);
    EXPECT_EQ(79, view.GetLoopButton()->m_image);
}

TEST_F(BottomViewTest, ToolTipsFollowLanguageAndToggles)
{
    // Reads the tooltip text of the tool registered under the view with the button's window handle
    // as its id.
    const auto tip = [this](const std::shared_ptr<CToolButton>& button) {
        wchar_t text[256] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = view;
        tool.uId = reinterpret_cast<UINT_PTR>(static_cast<HWND>(*button));
        tool.lpszText = text;
        ::SendMessageW(view.GetToolTip(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return CString(text);
    };
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    Create(800);
    ASSERT_NE(nullptr, view.GetToolTip());
    EXPECT_EQ(CString(L"Add Sound Folder"), tip(view.GetAddSoundFolderButton()));
    EXPECT_EQ(CString(L"Hide Bookmark Bar"), tip(view.GetBookmarkBarButton()));
    EXPECT_EQ(CString(L"Show Time Bar"), tip(view.GetTimeBarButton()));
    // The play button has an empty tooltip text.
    EXPECT_EQ(CString(L""), tip(view.GetPlayButton()));
    services.timeBarShown = true;
    view.UpdateLayout();
    EXPECT_EQ(CString(L"Hide Time Bar"), tip(view.GetTimeBarButton()));
    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    // Changing the language alone changes nothing in the tooltips; UpdateToolTips reloads them
    // from the table.
    view.UpdateToolTips();
    EXPECT_EQ(texts[15][1], tip(view.GetAddSoundFolderButton()));
    EXPECT_NE(CString(L"Add Sound Folder"), texts[15][1]);
    // The text table is global, so English is restored for the tests that follow.
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
}

TEST_F(BottomViewTest, SeekBarInBothLayouts)
{
    Create(800);
    RECT bar = view.GetSeekBarRect();
    // At width 800 the bar runs from 248 to 552, which leaves 248 pixels at each side. It is 57
    // pixels high from y 27.
    EXPECT_EQ(248, bar.left);
    EXPECT_EQ(552, bar.right);
    EXPECT_EQ(27, bar.top);
    EXPECT_EQ(27 + 57, bar.bottom);
    view.m_slim = true;
    bar = view.GetSeekBarRect();
    // The slim layout keeps only 9 pixels at each side, 9 to 791, and moves the bar down to 78.
    EXPECT_EQ(9, bar.left);
    EXPECT_EQ(791, bar.right);
    EXPECT_EQ(78, bar.top);
}

TEST_F(BottomViewTest, DragSeeksAreThrottledWhilePlaying)
{
    Create(800); // bar 248..552, 304 wide
    services.hasItem = true;
    // The duration is 304 over a 304-pixel bar, so each pixel is one second. A press at 300 seeks
    // to 300−248 = 52.
    services.itemDuration = 304;
    Send(WM_LBUTTONDOWN, 300, 40);
    ASSERT_EQ(1u, services.seeks.size());
    EXPECT_DOUBLE_EQ(52, services.seeks[0]);
    // One second at 200 moves per second, one pixel each.
    for (int i = 1; i <= 200; ++i) {
        now += 5;
        Send(WM_MOUSEMOVE, 300 + i, 40);
    }
    // While playing, 200 moves over one simulated second produce between 15 and 21 seeks including
    // the press. Only some of the moves seek.
    EXPECT_LE(services.seeks.size(), 21u);
    EXPECT_GE(services.seeks.size(), 15u);
    Send(WM_LBUTTONUP, 500, 40);

    // Paused: every move seeks, beyond the bar's ends unclamped.
    services.paused = true;
    services.seeks.clear();
    Send(WM_LBUTTONDOWN, 300, 40);
    Send(WM_MOUSEMOVE, 301, 40);
    Send(WM_MOUSEMOVE, 600, 40);
    Send(WM_MOUSEMOVE, 200, 40);
    Send(WM_LBUTTONUP, 200, 40);
    // Four seeks are expected: the press plus three moves. The release at the last move's point
    // adds none.
    ASSERT_EQ(4u, services.seeks.size());
    EXPECT_DOUBLE_EQ(53, services.seeks[1]);
    // Neither end of the bar clamps the result: 600 gives 352 and 200 gives −48.
    EXPECT_DOUBLE_EQ(352, services.seeks[2]);
    EXPECT_DOUBLE_EQ(-48, services.seeks[3]);
}

TEST_F(BottomViewTest, NoSeekWithoutAnItemOrABar)
{
    Create(800);
    services.hasItem = false;
    Send(WM_LBUTTONDOWN, 300, 40);
    Send(WM_MOUSEMOVE, 320, 40);
    Send(WM_LBUTTONUP, 320, 40);
    EXPECT_TRUE(services.seeks.empty());
    // Without an item there is no seek, and no hover either.
    EXPECT_FALSE(view.m_hover);

    // A strip so narrow that the bar has no width: no seek, no hover.
    services.hasItem = true;
    services.itemDuration = 10;
    // At width 496 the 248-pixel margins meet, so the bar runs from 248 to 248 and has no width.
    view.SetWindowPos(nullptr, 0, 0, 496, view.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    Send(WM_LBUTTONDOWN, 248, 40);
    Send(WM_MOUSEMOVE, 248, 40);
    Send(WM_LBUTTONUP, 248, 40);
    EXPECT_TRUE(services.seeks.empty());
    EXPECT_FALSE(view.m_hover);
}

TEST_F(BottomViewTest, GripResizesALowBookmarkBar)
{
    Create(800);
    const struct {
        int barHeight, grip;
    } grips[] = {{0, 5}, {3, 2}, {5, 0}, {40, 0}};
    for (const auto& g : grips) {
        services.barHeight = g.barHeight;
        EXPECT_EQ(g.grip, view.GetGripHeight()) << g.barHeight;
    }
    services.barHeight = 0;
    services.barMinHeight = 17;
    CursorTo(400, 2);
    // y 2 lies inside the 5-pixel grip of a bar of height 0, so the press starts a resize.
    Send(WM_LBUTTONDOWN, 400, 2);
    EXPECT_EQ(CBottomView::MODE_RESIZE, view.m_mouseMode);
    CursorTo(400, -38);
    Send(WM_MOUSEMOVE, 400, -38);
    // Dragging 40 pixels up, from y 2 to −38, grows the bar from 0 to 40.
    EXPECT_EQ(40, services.barHeight);
    CursorTo(400, 30);
    Send(WM_MOUSEMOVE, 400, 30);
    // A height below zero would result, so it is clamped to the bar's minimum of 17.
    EXPECT_EQ(17, services.barHeight);
    // Each of the two moves triggers one layout.
    EXPECT_EQ(2, services.layouts);
    Send(WM_LBUTTONUP, 400, 30);

    // No grip while the bar is hidden.
    services.barShown = false;
    Send(WM_LBUTTONDOWN, 400, 2);
    EXPECT_EQ(CBottomView::MODE_NONE, view.m_mouseMode);
    Send(WM_LBUTTONUP, 400, 2);
}

// The callback fires only on right-button release and gets screen coordinates. A left click does
// not fire it.
TEST_F(BottomViewTest, ContextMenuOnRightRelease)
{
    Create(800);
    std::vector<POINT> menus;
    view.SetOnContextMenu([&](POINT point) { menus.push_back(point); });
    ::SendMessageW(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    EXPECT_TRUE(menus.empty());
    ::SendMessageW(view, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(1u, menus.size());
    POINT expected = {10, 10};
    ::ClientToScreen(view, &expected);
    EXPECT_EQ(expected.x, menus[0].x);
    EXPECT_EQ(expected.y, menus[0].y);
    ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(1u, menus.size());
}

// Whether one pixel row of the time bar shows anything but the bar's own
// colour over [from, to): the bar's middle is the same in every column.
bool RowHasMarks(const ViewPixels& pixels, int from, int to, int y)
{
    // Compares every pixel against the one in column from. Any difference means digits or marks
    // are drawn in that row.
    for (int x = from; x < to; ++x)
        if (pixels.At(x, y) != pixels.At(from, y)) return true;
    return false;
}

TEST_F(BottomViewTest, EmptyPathShowsOnlyTheBarFrame)
{
    Create(800); // bar 248..552 from y 27, 57 high; digits 8 high from y 51
    // 27 + (57−8)/2 + 3 = 54, which lies inside the 8-pixel digit row that starts at 51.
    const int y = 27 + (57 - 8) / 2 + 3;
    view.Redraw();
    ViewPixels pixels = ViewHost::Paint(view);
    // With no current path, the row holds only the bar's own colour.
    EXPECT_FALSE(RowHasMarks(pixels, 256, 544, y));

    services.currentPath = L"C:\\x\\loop.wav";
    services.duration = 125.6;
    view.Redraw();
    pixels = ViewHost::Paint(view);
    EXPECT_TRUE(RowHasMarks(pixels, 256, 290, y)) << "elapsed digits";
    EXPECT_TRUE(RowHasMarks(pixels, 510, 544, y)) << "total digits";
}

TEST(BottomViewTimeTest, FormatsTimesAndMarkerSeconds)
{
    // 125.6 rounds to 126 seconds, which shows as 02:06. Minutes are not carried into hours, so
    // 7200 shows as 120:00.
    EXPECT_EQ(CString(L"02:06"), CBottomView::FormatTime(static_cast<int>(125.6 + 0.5)));
    EXPECT_EQ(CString(L"00:00"), CBottomView::FormatTime(0));
    EXPECT_EQ(CString(L"120:00"), CBottomView::FormatTime(7200));
    const struct {
        int x;
        int seconds;
    } cases[] = {{248, 0}, {200, 0}, {400, 62}, {551, 125}, {700, 125}};
    for (const auto& c : cases) EXPECT_EQ(c.seconds, CBottomView::MarkerSeconds(c.x, 248, 552, 125.6)) << c.x;
}

// A waveform of `points` points per channel over `seconds`; the first
// `loudPoints` points of channel 0 span the full range, the rest is silence.
CWaveform MakeWaveform(int channels, int points, double seconds, int loudPoints)
{
    // The peak arrays start zeroed through value-initialised new[]. Only channel 0 gets loud
    // points.
    CWaveform waveform;
    waveform.channels = channels;
    waveform.points = points;
    waveform.duration = seconds;
    for (int c = 0; c < channels; ++c) {
        waveform.minimum[c] = CWaveform::Peaks(new signed char[points]());
        waveform.maximum[c] = CWaveform::Peaks(new signed char[points]());
    }
    for (int i = 0; i < loudPoints; ++i) {
        waveform.minimum[0][i] = -128;
        waveform.maximum[0][i] = 127;
    }
    return waveform;
}

// Renders into a black memory picture; counts lit pixels per column range and row range.
class WaveCanvas {
public:
    // A memory DC with a screen-compatible bitmap, filled black. The destructor restores the old
    // bitmap before freeing the bitmap and the DC.
    WaveCanvas(int width, int height) : width_(width), height_(height)
    {
        HDC screen = ::GetDC(nullptr);
        dc_ = ::CreateCompatibleDC(screen);
        bitmap_ = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        old_ = ::SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~WaveCanvas()
    {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // Counts the pixels in [x0,x1)×[y0,y1) whose red part exceeds 40.
    int Lit(int x0, int x1, int y0, int y1) const
    {
        int lit = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (GetRValue(::GetPixel(dc_, x, y)) > 40) ++lit;
        return lit;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST(BottomViewWaveformTest, RendersSyntheticRecords)
{
    FakeViewServices services;
    CBottomView view{services};
    const int w = 100, h = 40;

    {
        // Mono, whole duration shown: every column lit over almost the whole height, faintly.
        WaveCanvas canvas(w, h);
        view.DrawWaveform(canvas.dc(), 0, 0, w, h, 10, MakeWaveform(1, 3000, 10, 3000));
        // Every column is lit except two rows of the 40.
        EXPECT_EQ(w * (h - 2), canvas.Lit(0, w, 0, h));
        const COLORREF lit = ::GetPixel(canvas.dc(), 50, 20);
        // The middle pixel's red is close to 80, well below full brightness.
        EXPECT_NEAR(80, GetRValue(lit), 2);
        view.ClearWaveform();
    }
    {
        // Display seconds twice the duration: only the left half.
        WaveCanvas canvas(w, h);
        // Showing 20 seconds of a 10-second waveform draws it over the left half only.
        view.DrawWaveform(canvas.dc(), 0, 0, w, h, 20, MakeWaveform(1, 3000, 10, 3000));
        EXPECT_GT(canvas.Lit(0, 50, 0, h), 0);
        EXPECT_EQ(0, canvas.Lit(50, w, 0, h));
        view.ClearWaveform();
    }
    {
        // Display seconds half the duration: the loud first half fills the width.
        WaveCanvas canvas(w, h);
        // Showing 5 of 10 seconds stretches the loud first 1500 points over the full width.
        view.DrawWaveform(canvas.dc(), 0, 0, w, h, 5, MakeWaveform(1, 3000, 10, 1500));
        EXPECT_EQ(w * (h - 2), canvas.Lit(0, w, 0, h));
        view.ClearWaveform();
    }
    {
        // Stereo, loud left and silent right: a full shape above, one row below.
        WaveCanvas canvas(w, h);
        view.DrawWaveform(canvas.dc(), 0, 0, w, h, 10, MakeWaveform(2, 3000, 10, 3000));
        EXPECT_GT(canvas.Lit(0, w, 0, h / 2), w * (h / 2 - 4));
        // The silent right channel draws exactly one lit row across the lower half.
        EXPECT_EQ(w, canvas.Lit(0, w, h / 2, h));
        view.ClearWaveform();
    }
    {
        // No points: nothing.
        WaveCanvas canvas(w, h);
        view.DrawWaveform(canvas.dc(), 0, 0, w, h, 10, CWaveform());
        EXPECT_EQ(0, canvas.Lit(0, w, 0, h));
        view.ClearWaveform();
    }
    // The canvas stays 4 high while the drawing height runs from 0 to 3, so anything drawn would
    // be caught.
    for (int height = 0; height <= 3; ++height) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "height " << height << " channels " << channels);
            WaveCanvas canvas(w, 4);
            view.DrawWaveform(canvas.dc(), 0, 0, w, height, 10, MakeWaveform(channels, 3000, 10, 3000));
            // Too low for a mono row below 2, for a stereo row below 4.
            const bool drawn = channels == 1 && height >= 2;
            EXPECT_EQ(drawn, canvas.Lit(0, w, 0, 4) > 0);
            view.ClearWaveform();
        }
    }
}

TEST_F(BottomViewTest, ScreenshotsOfBothLayouts)
{
    Create(900);
    services.currentPath = L"C:\\Sounds\\Drum Loop 120.wav";
    services.duration = 125.6;
    services.position = 40;
    services.hasItem = true;
    services.itemDuration = 125.6;
    // Both channels get symmetric levels from 4 to 123 that repeat in a sawtooth.
    auto waveform = std::make_shared<CWaveform>(MakeWaveform(2, 3000, 125.6, 3000));
    for (int i = 0; i < 3000; ++i) {
        const signed char level = static_cast<signed char>((i * 7) % 120 + 4);
        for (int c = 0; c < 2; ++c) {
            waveform->minimum[c][i] = static_cast<signed char>(-level);
            waveform->maximum[c][i] = level;
        }
    }
    // The waveform is stored under the lowercased form of currentPath.
    services.waveforms.Add(L"c:\\sounds\\drum loop 120.wav", waveform);
    // Puts the cursor over the strip, so the screenshots show the hover state.
    CursorTo(450, 50);
    Send(WM_MOUSEMOVE, 450, 50);
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    for (bool slim : {false, true}) {
        view.m_slim = slim;
        view.SetWindowPos(nullptr, 0, 0, 900, view.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        view.UpdateLayout();
        view.Redraw();
        const ViewPixels pixels = ViewHost::Screen(view);
        EXPECT_TRUE(pixels.SavePng(screenshots + (slim ? L"\\bottom-view-slim.png" : L"\\bottom-view.png")));
        // Each layout must have built the waveform picture.
        ASSERT_NE(nullptr, view.GetWaveformImage());
    }
}

} // namespace
