/*
 * These tests exercise a popup list box inside a ViewHost window. The client height follows the
 * item count up to ten rows, and past that a vertical scroll bar appears. SetCurSel clamps the
 * index and scrolls the chosen row into view, and HitTest maps a y to a row or -1. A press
 * captures the mouse, and the release fires the select callback and clears the selection when it
 * lands outside. Every test calls Create before Fill, so UpdateSize works on a live window.
 */
#include "PopupListBox.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

namespace {

class PopupListBoxTest : public ::testing::Test {
protected:
    // Replaces all items with "item 0" to "item N-1" and calls UpdateSize, so the window's height
    // follows the new count.
    void Fill(int count)
    {
        list.m_items.clear();
        for (int i = 0; i < count; ++i) list.m_items.push_back(CString(L"item ") + std::to_wstring(i).c_str());
        list.UpdateSize();
    }
    void Create()
    {
        // Set before Create: the rect below is only 90 wide, yet the first test expects a client
        // width of 120.
        list.m_minWidth = 120;
        RECT rect = {10, 10, 100, 100};
        ASSERT_TRUE(list.Create(host.Window(), rect));
        // The list is shown without taking activation from the host window.
        list.ShowWindow(SW_SHOWNOACTIVATE);
    }
    RECT Client()
    {
        RECT client = {};
        list.GetClientRect(&client);
        return client;
    }

    ViewHost host{300, 400};
    CPopupListBox list;
};

TEST_F(PopupListBoxTest, ShowsAtMostTenRowsWithABar)
{
    Create();
    const int row = list.GetItemHeight();
    Fill(25);
    // 25 items are capped at ten visible rows and need the bar; 3 items fit exactly, so the bar
    // goes away.
    EXPECT_EQ(10 * row, Client().bottom);
    EXPECT_TRUE(list.GetStyle() & WS_VSCROLL);
    Fill(3);
    EXPECT_EQ(3 * row, Client().bottom);
    EXPECT_FALSE(list.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(120, Client().right);
}

TEST_F(PopupListBoxTest, SetCurSelClampsAndScrollsIntoView)
{
    Create();
    const int row = list.GetItemHeight();
    Fill(25);
    list.SetCurSel(24);
    EXPECT_EQ(24, list.GetCurSel());
    // With ten rows visible, row 24 becomes the bottom row: the top is row 24 - 9 = 15, so the
    // offset is 15 * row, and a hit near the bottom edge finds 24.
    EXPECT_EQ(15 * row, list.m_vAxis.position);
    EXPECT_EQ(24, list.HitTest({5, Client().bottom - 1}));
    // An index past the end leaves the selection as it was; a negative one clears it and scrolls
    // back to the top.
    list.SetCurSel(99);
    EXPECT_EQ(24, list.GetCurSel());
    list.SetCurSel(3);
    // Row 3 lies above the view that starts at row 15, so the view scrolls up until row 3 is the
    // top row.
    EXPECT_EQ(3 * row, list.m_vAxis.position);
    list.SetCurSel(-5);
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_EQ(0, list.m_vAxis.position);
    Fill(0);
    list.SetCurSel(2);
    EXPECT_EQ(-1, list.GetCurSel());
}

TEST_F(PopupListBoxTest, HitTestAndReleaseOutsideSelectNothing)
{
    Create();
    Fill(3);
    int selects = 0;
    list.SetOnSelect([&] { ++selects; });
    const int row = list.GetItemHeight();
    const struct {
        int y, index;
    } cases[] = {{-1, -1}, {0, 0}, {row - 1, 0}, {row, 1}, {3 * row - 1, 2}, {3 * row, -1}, {400, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.index, list.HitTest({5, c.y})) << c.y;

    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, row + 2));
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(static_cast<HWND>(list), ::GetCapture());
    ::SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 300));
    ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 300));
    EXPECT_EQ(1, selects);
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_NE(static_cast<HWND>(list), ::GetCapture());
}

// The list holds the capture: a release left or right of it, at the height
// of a row, picks nothing either.
TEST_F(PopupListBoxTest, ReleaseBesideTheListSelectsNothing)
{
    Create();
    Fill(3);
    int selects = 0;
    list.SetOnSelect([&] { ++selects; });
    const int y = list.GetItemHeight() + 2;
    // Client().right is the first column past the client area, so all three x values lie beside
    // the list.
    for (const LONG x : {LONG(-5), Client().right, Client().right + 40}) {
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
        EXPECT_EQ(1, list.GetCurSel());
        ::SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        EXPECT_EQ(-1, list.GetCurSel()) << x;
    }
    // One callback for each of the three releases, although none of them leaves a selection.
    EXPECT_EQ(3, selects);
}

TEST_F(PopupListBoxTest, ClickDoesNotActivate)
{
    Create();
    Fill(3);
    // Answering MA_NOACTIVATE means a click on the popup does not activate it.
    EXPECT_EQ(MA_NOACTIVATE, ::SendMessageW(list, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(host.Window()),
                                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
}

TEST_F(PopupListBoxTest, HighlightsTheCurrentRow)
{
    Create();
    Fill(3);
    list.SetCurSel(1);
    const int row = list.GetItemHeight();
    const ViewPixels pixels = ViewHost::Paint(list);
    // Samples near the right edge, one pixel into row 1 (selected) and into row 0 (not selected).
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), pixels.At(Client().right - 2, row + 1));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), pixels.At(Client().right - 2, 1));
}

} // namespace
