/*
 * Tests the list header strip. It covers hit-testing of column titles and border zones, painting,
 * title clicks, column resizing, resizing the tree pane from the strip's left edge, and the
 * show-tree button. The fixture sets up four columns, one of them hidden, creates the strip in a
 * host window, and records column clicks and show-tree requests. Tests drive the strip with mouse
 * messages sent straight to its window and read painted pixels back. Painted colours are compared
 * with Marker values.
 */
#include "FakeViewServices.h"
#include "ListHeaderView.h"
#include "ListView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

namespace {

// Red carries the index, while green and blue are fixed at 1 and 254.
COLORREF Marker(int index) { return RGB(index, 1, 254); }

// SendMessageW is synchronous, so the strip has handled the message before the next line runs.
// MAKELPARAM packs x into the low word and y into the high word.
void Send(HWND window, UINT message, int x, int y, WPARAM keys = 0)
{
    ::SendMessageW(window, message, keys, MAKELPARAM(x, y));
}

// A strip of three visible columns, 100, 60 and 80 wide, with a hidden one
// between the first two; sorted by file name, ascending.
class ListHeaderViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CListColumns& columns = *header.GetColumns();
        // All columns are hidden before the three wanted ones are shown again. Genre therefore
        // stays hidden between file name and time.
        columns.Reorder({COLUMN_FILE_NAME, COLUMN_GENRE, COLUMN_TIME, COLUMN_TEMPO});
        for (const ListColumnPtr& column : columns.columns) column->visible = false;
        SetColumn(COLUMN_FILE_NAME, 100, L"Name");
        SetColumn(COLUMN_TIME, 60, L"Time");
        SetColumn(COLUMN_TEMPO, 80, L"Tempo");
        columns.sortColumn = COLUMN_FILE_NAME;
        columns.sortOrder = 0;
        header.OnColumnClick = [this](ListColumnPtr column) { clicks.push_back(column->type); };
        header.OnShowTree = [this] { ++showTrees; };
        // The strip is created at its own fixed height across 400 of the host's 500 pixels.
        RECT rect = {0, 0, 400, CListHeaderView::GetHeight()};
        ASSERT_TRUE(header.Create(host.Window(), rect));
    }
    void SetColumn(int type, int width, const wchar_t* title)
    {
        ListColumnPtr column = header.GetColumns()->Find(type);
        column->visible = true;
        column->width = width;
        column->title = title;
    }
    int Width(int type) { return header.GetColumns()->Find(type)->width; }
    // Returns -1 when no column lies under x.
    int ColumnAt(int x)
    {
        ListColumnPtr column = header.ColumnAt(x);
        return column ? column->type : -1;
    }
    int BorderAt(int x)
    {
        ListColumnPtr column = header.ColumnBorderAt(x);
        return column ? column->type : -1;
    }

    ViewHost host{500, 100};
    FakeViewServices services;
    CListHeaderView header{services};
    std::vector<int> clicks;
    int showTrees = 0;
};

TEST_F(ListHeaderViewTest, StripIsOnePixelTallerThanItsBackground)
{
    // The test name says the strip is one pixel taller than its background.
    EXPECT_EQ(21, CListHeaderView::GetHeight());
}

TEST_F(ListHeaderViewTest, FindsColumnsAndBordersSkippingHiddenColumns)
{
    // Visible titles span 0–99, 100–159 and 160–239. A border zone reaches five pixels either side
    // of a column's right edge, so 95–105 belongs to file name and 106 hits only time. Past 245
    // nothing is found, and negative x finds nothing.
    const struct {
        int x, column, border;
    } cases[] = {
        {0, COLUMN_FILE_NAME, -1},         {94, COLUMN_FILE_NAME, -1},     {95, COLUMN_FILE_NAME, COLUMN_FILE_NAME},
        {99, COLUMN_FILE_NAME, COLUMN_FILE_NAME}, {100, COLUMN_TIME, COLUMN_FILE_NAME},
        {105, COLUMN_TIME, COLUMN_FILE_NAME}, {106, COLUMN_TIME, -1},    {159, COLUMN_TIME, COLUMN_TIME},
        {165, COLUMN_TEMPO, COLUMN_TIME}, {239, COLUMN_TEMPO, COLUMN_TEMPO}, {245, -1, COLUMN_TEMPO},
        {246, -1, -1},                    {-1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.column, ColumnAt(c.x));
        EXPECT_EQ(c.border, BorderAt(c.x));
    }
}

TEST_F(ListHeaderViewTest, ColumnsScrollWithTheList)
{
    FakeViewServices listServices;
    auto list = std::make_shared<CListView>(listServices);
    header.SetListView(list);
    // Scrolling by 50 shifts every title left: file name now spans -50–49 and its border zone
    // 45–55, which is why x 53 hits that border.
    list->m_hAxis.position = 50;
    EXPECT_EQ(COLUMN_FILE_NAME, ColumnAt(0));
    EXPECT_EQ(COLUMN_TIME, ColumnAt(50));
    EXPECT_EQ(COLUMN_FILE_NAME, BorderAt(53));
    // Redraw picks up the new scroll position before the pixels are read.
    header.Redraw();
    ViewPixels pixels = ViewHost::Paint(header);
    EXPECT_EQ(Marker(36), pixels.At(50, 0)) << "the first separator moved left by 50";
    EXPECT_EQ(Marker(34), pixels.At(10, 0)) << "tiles start at the scrolled origin, -50, every 30 pixels";
    // Unbinding the list keeps the shared list from outliving the test body through the strip.
    header.SetListView(nullptr);
}

TEST_F(ListHeaderViewTest, PaintsTilesSeparatorsSortMarkAndBottomLine)
{
    // Separators sit at each column's right edge, at 100, 160 and 240. Row 20 is the last row of
    // the 21-pixel strip.
    ViewPixels pixels = ViewHost::Paint(header);
    EXPECT_EQ(Marker(34), pixels.At(0, 0));
    EXPECT_EQ(Marker(36), pixels.At(100, 0));
    EXPECT_EQ(Marker(36), pixels.At(160, 0));
    EXPECT_EQ(Marker(36), pixels.At(240, 0));
    // The mark is drawn at 100 - 5 - 9 = 86, at a height of 9.
    EXPECT_EQ(Marker(47), pixels.At(100 - 5 - 9, 9)) << "ascending mark, 9 pixels from the right edge, centred";
    EXPECT_EQ(Marker(38), pixels.At(398, 0));
    EXPECT_EQ(RGB(210, 210, 191), pixels.At(300, 20));

    header.GetColumns()->sortOrder = 1;
    // With sortOrder 1 the mark turns descending, and the press makes file name the pressed title.
    Send(header, WM_LBUTTONDOWN, 20, 5, MK_LBUTTON);
    pixels = ViewHost::Paint(header);
    EXPECT_EQ(Marker(35), pixels.At(0, 0)) << "the pressed title's background";
    EXPECT_EQ(Marker(50), pixels.At(86, 9)) << "descending mark of a pressed column";
    EXPECT_EQ(Marker(34), pixels.At(100 + 30, 0)) << "the next column keeps the normal tile";
    // Releasing ends the press so that later tests start unpressed.
    Send(header, WM_LBUTTONUP, 20, 5);
}

TEST_F(ListHeaderViewTest, ClickRaisesOnlyWhenReleasedOverThePressedTitle)
{
    const struct {
        int pressX, releaseX, releaseY;
        std::vector<int> clicks;
    } cases[] = {
        {20, 30, 5, {COLUMN_FILE_NAME}},
        {20, 120, 5, {}},     // released over another title
        {20, 30, 50, {}},     // released below the strip
        {130, 130, 10, {COLUMN_TIME}},
        {300, 300, 10, {}},   // no column there
    };
    // Each case is one complete press and release. clicks is cleared first so that earlier cases
    // do not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressX);
        clicks.clear();
        Send(header, WM_LBUTTONDOWN, c.pressX, 5, MK_LBUTTON);
        Send(header, WM_LBUTTONUP, c.releaseX, c.releaseY);
        EXPECT_EQ(c.clicks, clicks);
    }
}

TEST_F(ListHeaderViewTest, BorderPressResizesWithAMinimumOf12AndRaisesNoClick)
{
    FakeViewServices listServices;
    auto list = std::make_shared<CListView>(listServices);
    header.SetListView(list);
    // ColumnAt gives time at 102, but 102 lies within 95–105, so the press grabs file name's
    // border.
    Send(header, WM_LBUTTONDOWN, 102, 5, MK_LBUTTON); // over the next title, inside the border zone
    Send(header, WM_MOUSEMOVE, 150, 5, MK_LBUTTON);
    // The width follows the drag: 100 + (150 - 102) = 148.
    EXPECT_EQ(148, Width(COLUMN_FILE_NAME));
    Send(header, WM_MOUSEMOVE, -200, 5, MK_LBUTTON);
    // Dragging far left stops at the minimum width of 12 rather than going negative.
    EXPECT_EQ(12, Width(COLUMN_FILE_NAME));
    Send(header, WM_LBUTTONUP, -200, 5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(60, Width(COLUMN_TIME));

    // A double-click on a border does nothing.
    Send(header, WM_LBUTTONDBLCLK, 12, 5, MK_LBUTTON);
    // File name's edge is now at 12, so a double-click there lands on its border, yet the drag
    // that follows changes nothing.
    Send(header, WM_MOUSEMOVE, 80, 5, MK_LBUTTON);
    Send(header, WM_LBUTTONUP, 80, 5);
    EXPECT_EQ(12, Width(COLUMN_FILE_NAME));
    EXPECT_TRUE(clicks.empty());
    header.SetListView(nullptr);
}

TEST_F(ListHeaderViewTest, FirstFivePixelsResizeTheShownTreePane)
{
    // The tree pane is reported as shown, 250 pixels wide, so the strip's first five pixels act as
    // its resize edge.
    services.treeShown = true;
    services.treeWidth = 250;
    POINT origin = {3, 5};
    ::ClientToScreen(header, &origin);
    ::SetCursorPos(origin.x, origin.y);
    Send(header, WM_LBUTTONDOWN, 3, 5, MK_LBUTTON);
    ::SetCursorPos(origin.x + 30, origin.y);
    Send(header, WM_MOUSEMOVE, 33, 5, MK_LBUTTON);
    Send(header, WM_LBUTTONUP, 33, 5);
    ASSERT_EQ(1u, services.treeWidths.size());
    // One drag produces a single new width: 250 + 30 = 280, followed by one layout.
    EXPECT_EQ(280, services.treeWidths[0]);
    EXPECT_EQ(1, services.layouts);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(100, Width(COLUMN_FILE_NAME));
}

TEST_F(ListHeaderViewTest, ShowTreeButtonClicksAndMovesTheFirstTitle)
{
    // With the button on, x 5 hits the button instead of the file name title.
    header.m_showTreeButton = true;
    Send(header, WM_MOUSEMOVE, 5, 5);
    Send(header, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    ViewPixels pressed = ViewHost::Paint(header);
    EXPECT_EQ(Marker(55), pressed.At(0, 0)) << "pressed look while the cursor is on it";
    Send(header, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(1, showTrees);
    EXPECT_TRUE(clicks.empty());
    // After release the cursor is still over the button, so it keeps the hot look. Moving to 60
    // returns it to the normal look.
    EXPECT_EQ(Marker(56), ViewHost::Paint(header).At(0, 0)) << "hot look";
    Send(header, WM_MOUSEMOVE, 60, 5);
    EXPECT_EQ(Marker(54), ViewHost::Paint(header).At(0, 0));

    // Without the button the same press is a title click.
    header.m_showTreeButton = false;
    Send(header, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(header, WM_LBUTTONUP, 5, 5);
    // Without the button, the press at 5 reaches the file name title. showTrees stays at the 1
    // from the button click above.
    EXPECT_EQ(1, showTrees);
    EXPECT_EQ(std::vector<int>{COLUMN_FILE_NAME}, clicks);
}

TEST_F(ListHeaderViewTest, AnUnboundStripRaisesNothing)
{
    // With both handlers cleared, the presses below must raise nothing and must not fail for lack
    // of a handler.
    header.SetOnColumnClick(nullptr);
    header.SetOnShowTree(nullptr);
    header.m_showTreeButton = true;
    Send(header, WM_MOUSEMOVE, 5, 5);
    Send(header, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(header, WM_LBUTTONUP, 5, 5);
    Send(header, WM_LBUTTONDOWN, 50, 5, MK_LBUTTON);
    Send(header, WM_LBUTTONUP, 50, 5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(0, showTrees);
}

} // namespace
