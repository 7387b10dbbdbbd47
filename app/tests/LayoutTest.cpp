// The editor's layout arithmetic, and the layout of real views in a frame.
#include "AppFixture.h"
#include "CStringPrint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rectangles each case expects for the tree, list, bottom view, bookmark bar and banner.
struct LayoutCase {
    const char* name;
    CLayoutInput input;
    RECT tree, list, bottom, bookmarkBar, banner;
};

// Top 64, bottom 84, headers 21, bookmark bar 50 unless a case says otherwise.
CLayoutInput Input(int width, int height, int treeWidth)
{
    CLayoutInput in;
    in.width = width;
    in.height = height;
    in.topHeight = 64;
    in.bottomHeight = 84;
    in.headerHeight = 21;
    in.treeWidth = treeWidth;
    in.bookmarkBarHeight = 50;
    return in;
}

// Works on a copy, so a case can vary one field of Input inline without touching the defaults.
CLayoutInput With(CLayoutInput in, void (*change)(CLayoutInput&))
{
    change(in);
    return in;
}

// Rectangles are compared as text, so a failure prints all four coordinates.
std::string Text(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

} // namespace

TEST(LayoutTest, ViewsFillTheClientAreaByTheTable)
{
    // Standard: 64 top plus 21 header puts the middle at 85, the bottom view at 600 - 84 = 516 and
    // the 50-high bar at 466. The tree width is clamped between 34 and W - 18, and for W = 40 that
    // gives 22, since the upper limit wins below 52. At 180 high the bar keeps 96 - 64 = 32. A
    // 200-high banner in a 181-high pane takes it all, from 85 to 266.
    const LayoutCase cases[] = {
        // 800 x 600: middle area from 85 down to the bar at 466, bottom view at 516.
        {"standard", Input(800, 600, 290),
         {2, 85, 290, 466}, {290, 85, 798, 466}, {0, 516, 800, 600}, {2, 466, 798, 516}, {2, 466, 290, 466}},
        {"narrow tree width is raised to 34", Input(800, 600, 20),
         {2, 85, 34, 466}, {34, 85, 798, 466}, {0, 516, 800, 600}, {2, 466, 798, 516}, {2, 466, 34, 466}},
        {"wide tree width is lowered to W - 18", Input(800, 600, 1000),
         {2, 85, 782, 466}, {782, 85, 798, 466}, {0, 516, 800, 600}, {2, 466, 798, 516}, {2, 466, 782, 466}},
        {"tree hidden: the list starts at 2", With(Input(800, 600, 290), [](CLayoutInput& in) { in.treeShown = false; }),
         {2, 85, 2, 466}, {2, 85, 798, 466}, {0, 516, 800, 600}, {2, 466, 798, 516}, {2, 466, 2, 466}},
        {"bookmark bar hidden: the middle reaches the bottom view",
         With(Input(800, 600, 290), [](CLayoutInput& in) { in.bookmarkBarShown = false; }),
         {2, 85, 290, 516}, {290, 85, 798, 516}, {0, 516, 800, 600}, {2, 516, 798, 516}, {2, 516, 290, 516}},
        // 100 high: less than top + bottom; the bottom view sits right below the top view.
        {"client lower than top and bottom", Input(800, 100, 290),
         {2, 64, 290, 64}, {290, 64, 798, 64}, {0, 64, 800, 148}, {2, 64, 798, 64}, {2, 64, 290, 64}},
        {"bar lower than its height when room is short", Input(800, 180, 290),
         {2, 64, 290, 64}, {290, 64, 798, 64}, {0, 96, 800, 180}, {2, 64, 798, 96}, {2, 64, 290, 64}},
        {"banner at the tree's foot",
         With(Input(800, 600, 290), [](CLayoutInput& in) { in.bannerPane = true, in.bannerHeight = 200; }),
         {2, 85, 290, 266}, {290, 85, 798, 466}, {0, 516, 800, 600}, {2, 466, 798, 516}, {2, 266, 290, 466}},
        {"banner higher than the pane takes it all",
         With(Input(800, 400, 290), [](CLayoutInput& in) { in.bannerPane = true, in.bannerHeight = 200; }),
         {2, 85, 290, 85}, {290, 85, 798, 266}, {0, 316, 800, 400}, {2, 266, 798, 316}, {2, 85, 290, 266}},
        {"tree width in a client narrower than 52", Input(40, 600, 290),
         {2, 85, 22, 466}, {22, 85, 38, 466}, {0, 516, 40, 600}, {2, 466, 38, 516}, {2, 466, 22, 466}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CEditorLayout out = ComputeLayout(c.input);
        EXPECT_EQ(Text(c.tree), Text(out.tree));
        EXPECT_EQ(Text(c.list), Text(out.list));
        EXPECT_EQ(Text(c.bottom), Text(out.bottom));
        EXPECT_EQ(Text(c.bookmarkBar), Text(out.bookmarkBar));
        EXPECT_EQ(Text(c.banner), Text(out.banner));
        // The top view always spans the width at height 64, and each header sits directly above
        // its view.
        EXPECT_EQ(Text((RECT{0, 0, c.input.width, 64})), Text(out.top));
        EXPECT_EQ(out.list.left, out.listHeader.left);
        EXPECT_EQ(out.list.top, out.listHeader.bottom);
        EXPECT_EQ(out.tree.top, out.treeHeader.bottom);
    }
}

using EditorLayoutTest = AppFixture;

TEST_F(EditorLayoutTest, ViewsArePlacedInTheFramesClientArea)
{
    CMainForm& frame = app.GetMainForm();
    // A real frame lays the views out in its own client area, which is smaller than the window
    // size.
    frame.SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT client = {};
    ::GetClientRect(frame.m_hWnd, &client);
    // 20 is below the minimum and must be raised to 34 and stored back.
    editor().m_treeWidth = 20;
    editor().Layout();

    auto placed = [&](HWND view) {
        RECT rect = {};
        ::GetWindowRect(view, &rect);
        ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    EXPECT_EQ(34, placed(editor().GetTreeView()->m_hWnd).right);
    EXPECT_EQ(34, editor().GetTreeWidth());
    EXPECT_EQ(client.bottom, placed(editor().GetBottomView()->m_hWnd).bottom);
    EXPECT_EQ(client.right, placed(editor().GetTopView()->m_hWnd).right);
    EXPECT_EQ(client.right - 2, placed(editor().GetListView()->m_hWnd).right);
    const RECT bar = placed(editor().GetBookmarkBar()->m_hWnd);
    EXPECT_EQ(placed(editor().GetBottomView()->m_hWnd).top, bar.bottom);
    // In this frame the bar gets exactly its minimum height and sits right on top of the bottom
    // view.
    EXPECT_EQ(editor().GetBookmarkBar()->GetMinHeight(), bar.bottom - bar.top);
    EXPECT_EQ(bar.bottom - bar.top, editor().GetBookmarkBarHeight());
    EXPECT_TRUE(editor().GetTreeHeaderView()->m_buttonShown);
    EXPECT_FALSE(editor().GetListHeaderView()->m_showTreeButton);

    // With the tree hidden, the list starts at 2, and its header shows the button that brings the
    // tree back.
    editor().m_treeShown = false;
    editor().Layout();
    EXPECT_EQ(2, placed(editor().GetListView()->m_hWnd).left);
    EXPECT_TRUE(editor().GetListHeaderView()->m_showTreeButton);
}
