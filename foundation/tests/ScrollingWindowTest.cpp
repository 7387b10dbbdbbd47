#include "ScrollingWindowImpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TestView : public zel::CScrollingWindowImpl<TestView> {
public:
    BEGIN_MSG_MAP(TestView)
        CHAIN_MSG_MAP(zel::CScrollingWindowImpl<TestView>)
    END_MSG_MAP()
};

// A top-level host with a 200 x 100 view filling it.
class ScrollingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 50, 50, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_TRUE(host_);
        RECT rect = {0, 0, 200, 100};
        ASSERT_TRUE(view_.Create(host_, rect));
        view_.m_onVScrolled = [this](ATL::CWindow, int delta) { vDeltas_.push_back(delta); };
        view_.m_onHScrolled = [this](ATL::CWindow, int delta) { hDeltas_.push_back(delta); };
    }
    void TearDown() override { ::DestroyWindow(host_); }

    void SetExtents(int h, int v)
    {
        view_.m_hAxis.extent = h;
        view_.m_vAxis.extent = v;
        view_.UpdateScrollBars();
    }
    bool HasBar(DWORD bar) const { return (view_.GetStyle() & bar) != 0; }
    void Scroll(UINT code) { view_.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0)); }

    HWND host_ = nullptr;
    TestView view_;
    std::vector<int> vDeltas_;
    std::vector<int> hDeltas_;
};

struct BarCase {
    int hExtent, vExtent;
    bool alwaysH, alwaysV;
    bool hBar, vBar;
};

TEST_F(ScrollingWindowTest, ShowsTheBarsTheExtentsNeed)
{
    // The bars are 10 to 16 pixels wide here; the margins are chosen for that.
    const BarCase cases[] = {
        {200, 100, false, false, false, false}, // fits exactly
        {100, 50, true, true, true, true},      // always shown (disabled)
        {210, 50, false, false, true, false},   // horizontal only
        {150, 150, false, false, false, true},  // vertical only
        {210, 90, false, false, true, true},    // the horizontal bar leaves too little height
        {190, 150, false, false, true, true},   // the vertical bar leaves too little width
    };
    for (const BarCase& c : cases) {
        view_.m_hAxis.alwaysShowBar = c.alwaysH;
        view_.m_vAxis.alwaysShowBar = c.alwaysV;
        if (!c.alwaysH) view_.ShowScrollBar(SB_HORZ, FALSE);
        if (!c.alwaysV) view_.ShowScrollBar(SB_VERT, FALSE);
        SetExtents(c.hExtent, c.vExtent);
        EXPECT_EQ(c.hBar, HasBar(WS_HSCROLL)) << c.hExtent << " x " << c.vExtent;
        EXPECT_EQ(c.vBar, HasBar(WS_VSCROLL)) << c.hExtent << " x " << c.vExtent;
        EXPECT_EQ(0, view_.m_vAxis.position);
        EXPECT_EQ(c.vExtent, view_.m_vAxis.extent);
    }
}

TEST_F(ScrollingWindowTest, AnUpdateRestoresABarChangedBehindTheViewsBack)
{
    SetExtents(400, 50);
    view_.m_hAxis.position = 120;
    view_.UpdateScrollBars();
    ASSERT_TRUE(HasBar(WS_HSCROLL));

    // The same update again, after the bar was hidden and moved elsewhere.
    view_.ShowScrollBar(SB_HORZ, FALSE);
    ::SetScrollPos(view_.m_hWnd, SB_HORZ, 0, FALSE);
    view_.m_hAxis.position = 120;
    view_.UpdateScrollBars();
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    EXPECT_EQ(120, view_.m_hAxis.position);
    EXPECT_EQ(120, ::GetScrollPos(view_.m_hWnd, SB_HORZ));
}

TEST_F(ScrollingWindowTest, MovesByLinePageAndToTheEnds)
{
    view_.m_fixedHeight = 20; // page: 80
    view_.m_vAxis.lineSize = 10;
    SetExtents(0, 1000);
    Scroll(SB_LINEDOWN);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(90, view_.m_vAxis.position);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(1000 - 80, view_.m_vAxis.position);
    Scroll(SB_LINEDOWN);
    Scroll(SB_PAGEUP);
    Scroll(SB_TOP);
    Scroll(SB_LINEUP);
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ((std::vector<int>{10, 80, 830, 0, -80, -840, 0, 0}), vDeltas_);

    // A resize that makes everything fit goes back to 0 without a callback.
    Scroll(SB_BOTTOM);
    vDeltas_.clear();
    view_.m_vAxis.extent = 50;
    view_.SetWindowPos(nullptr, 0, 0, 200, 99, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(0, view_.m_vAxis.position);
    EXPECT_TRUE(vDeltas_.empty());
}

TEST_F(ScrollingWindowTest, ALineSizeBelowOneMovesOnePixel)
{
    view_.m_vAxis.lineSize = 0;
    SetExtents(0, 1000);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(1, view_.m_vAxis.position);
}

struct WheelCase {
    int lineSize;
    unsigned int wheelLines;
    int expected; // position after one notch down from 500
};

TEST_F(ScrollingWindowTest, WheelStepsByLinesUpToAPage)
{
    const WheelCase cases[] = {
        {10, 3, 530},               // three lines
        {10, WHEEL_PAGESCROLL, 580}, // a page: 8 whole lines of the 80-pixel page
        {10, 0, 500},               // wheel scrolling turned off
        {100, 3, 600},              // a line taller than the page: one line
        {0, 3, 503},                // line size 0 counts as 1
    };
    view_.m_fixedHeight = 20;
    for (const WheelCase& c : cases) {
        view_.m_vAxis.lineSize = c.lineSize;
        view_.m_wheelLines = c.wheelLines;
        view_.m_vAxis.position = 500;
        SetExtents(0, 5000);
        view_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
        EXPECT_EQ(c.expected, view_.m_vAxis.position) << c.lineSize << " " << c.wheelLines;
        view_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 3));
        EXPECT_EQ(500, view_.m_vAxis.position) << "one step up whatever the delta";
    }
}

TEST_F(ScrollingWindowTest, ThumbDragReachesPositionsBeyond16Bits)
{
    ::ShowWindow(host_, SW_SHOWNOACTIVATE);
    SetExtents(0, 200000);
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(::GetScrollBarInfo(view_, OBJID_VSCROLL, &bar));
    POINT thumb = {(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                   bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    // The bar's tracking loop reads these once the press below has started it.
    RECT client = {};
    view_.GetClientRect(&client);
    POINT end = {client.right + 2, client.bottom - 1};
    view_.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
    view_.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    view_.SendMessage(WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
    EXPECT_GT(view_.m_vAxis.position, 65535);
    EXPECT_EQ(200000 - client.bottom, view_.m_vAxis.position);
}

} // namespace
