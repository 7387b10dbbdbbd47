/*
 * Tests the bookmark bar view by building a host window, filling a root node with lettered bar
 * folders and driving the bar through direct calls, sent window messages and painted pixels. The
 * fixture caches the cell size and the scroll bar width in SetUp. Fill and Create must run before
 * a test sends input, because input is sent to the bar's window. Bind routes the bar's click, move
 * and context-menu callbacks into one log string, so each case can compare the whole event
 * sequence. Paint tests read colours from the host's rendering of the bar.
 */
#include "BookmarkBar.h"
#include "FakeViewServices.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paint tests treat any pixel of another colour as drawn content.
const COLORREF BACKGROUND = RGB(255, 255, 248);
const COLORREF RIGHT_EDGE = RGB(227, 227, 200);
const COLORREF INSERTION_MARK = RGB(48, 112, 192);
const int BAR_TOP = 100;

// A 32 x 32 icon file of one opaque colour.
bool WriteIconFile(const CString& path, COLORREF colour)
{
    // Builds the whole file in memory so that a single fwrite can report a short write.
    std::vector<unsigned char> bytes;
    // Writes the low byte first, then the next byte, so put16 and put32 lay values out least
    // significant byte first.
    const auto put16 = [&](unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto put32 = [&](unsigned v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    const unsigned pixels = 32 * 32 * 4, mask = 32 * 4;
    put16(0), put16(1), put16(1);                      // icon directory, one image
    bytes.push_back(32), bytes.push_back(32), put16(0); // 32 x 32, no palette
    put16(1), put16(32), put32(40 + pixels + mask), put32(6 + 16);
    put32(40), put32(32), put32(64), put16(1), put16(32); // the image's header: colour and mask rows
    // Zero-fills the rest of the image header.
    for (int i = 0; i < 6; ++i) put32(0);
    // Each pixel is written as blue, green, red and then alpha 255, which makes the icon fully
    // opaque.
    for (int i = 0; i < 32 * 32; ++i) {
        bytes.push_back(GetBValue(colour)), bytes.push_back(GetGValue(colour));
        bytes.push_back(GetRValue(colour)), bytes.push_back(255);
    }
    // The mask rows are all zero bytes.
    bytes.insert(bytes.end(), mask, 0);
    FILE* file = _wfopen(path.GetString(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even when the write fell short, and reports failure if either the write or the close
    // failed.
    return std::fclose(file) == 0 && written;
}

// Shared fixture: a host window, a fake services object the bar reports to, the bar itself, and
// the folders of the last Fill in item order.
class BookmarkBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cell size is read before any window exists, so the layout arithmetic in every test
        // rests on these values.
        iw = bar.GetItemWidth();
        ih = bar.GetItemHeight();
        scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    }

    // A root with count folders on the bar, named A, B, C, ...
    void Fill(int count)
    {
        // Replaces the previous root, so a test may call Fill again to change the item count
        // before the next Redraw.
        root = std::make_shared<CBookmarkRootNode>();
        folders.clear();
        for (int k = 0; k < count; ++k) {
            auto folder = std::make_shared<CBookmarkNode>(k + 1);
            folder->SetName(CString(std::wstring(1, static_cast<wchar_t>(L'A' + k % 26)).c_str()));
            // Each folder gets a bar index from 1, and both the index and the node id follow the
            // order of the folders vector.
            folder->barItemIndex = k + 1;
            root->AddChild(folder);
            folders.push_back(folder);
        }
        // A folder off the bar is no item.
        root->AddChild(std::make_shared<CBookmarkNode>(count + 1));
        // The bar is given the new root only after every child has been added.
        bar.SetRootNode(root);
    }
    // The first call creates the bar inside the host, and later calls only move and resize it, so
    // one window lasts the whole test.
    void Create(int width, int height)
    {
        RECT rect = {0, BAR_TOP, width, BAR_TOP + height};
        if (bar.IsWindow()) bar.SetWindowPos(nullptr, &rect, SWP_NOZORDER | SWP_NOACTIVATE);
        else ASSERT_TRUE(bar.Create(host.Window(), rect));
        // Redraw after every resize lets the bar recompute its columns and scroll bar before a
        // test inspects them.
        bar.Redraw();
    }
    // Sends synchronously, so the bar's state can be checked on the next line; x and y are client
    // coordinates.
    void Send(UINT message, int x, int y, WPARAM keys = 0) { ::SendMessageW(bar, message, keys, MAKELPARAM(x, y)); }
    // Moves the real cursor, for handlers that read the cursor position rather than the message's
    // point.
    void CursorTo(int x, int y)
    {
        POINT point = {x, y};
        ::ClientToScreen(bar, &point);
        ::SetCursorPos(point.x, point.y);
    }
    // Returns the first character of the node's name, which is the item letter for Fill's folders,
    // or an empty string for a null node such as an empty-area menu.
    std::string Name(const BookmarkNodePtr& node) const
    {
        return node ? std::string(1, static_cast<char>(node->GetName()[0])) : std::string();
    }
    // The centre of item k's cell in a bar of the columns.
    POINT Centre(int k, int columns) const { return {k % columns * iw + iw / 2 + 5, 6 + k / columns * ih + ih / 2}; }
    // Each callback appends to log with a trailing space, so an expected string such as "click(A)
    // " covers both which events fired and their order.
    void Bind()
    {
        bar.SetOnItemClick([this](BookmarkNodePtr item) { log += "click(" + Name(item) + ") "; });
        bar.SetOnItemMove([this](BookmarkNodePtr item, int position) {
            log += "move(" + Name(item) + "," + std::to_string(position) + ") ";
        });
        bar.SetOnContextMenu([this](BookmarkNodePtr item, POINT point) {
            log += "menu(" + Name(item) + ") ";
            menuPoint = point;
        });
    }

    ViewHost host{800, 400};
    FakeViewServices services;
    // Declared after services, so the services object already exists when the bar is built from
    // it.
    CBookmarkBar bar{services};
    std::shared_ptr<CBookmarkRootNode> root;
    std::vector<BookmarkNodePtr> folders;
    int iw = 0, ih = 0, scrollBar = 0;
    std::string log;
    POINT menuPoint = {0, 0};
};

// A row is the text height plus 42 pixels, and the bar's minimum height is one row plus the 12
// pixels of vertical margin.
TEST_F(BookmarkBarTest, CellsAreSizedFromTheKanaSample)
{
    EXPECT_GT(bar.GetTextHeight(), 0);
    EXPECT_EQ(bar.GetTextHeight() + 42, ih);
    EXPECT_GE(iw, 42);
    EXPECT_EQ(ih + 12, bar.GetMinHeight());
    EXPECT_EQ(ih, bar.m_vAxis.lineSize);
    // The shell's large icons, and its folder icon among them.
    EXPECT_NE(nullptr, bar.GetImageList());
    EXPECT_GE(bar.GetFolderIcon(), 0);
}

// Columns come from the width less a 10-pixel margin, divided by the cell width: 3 * iw + 10 fits
// three and 3 * iw + 9 fits two. Content is 0 when every row fits, otherwise rows * ih + 12.
TEST_F(BookmarkBarTest, ColumnCountAndContentHeight)
{
    Fill(0);
    const struct {
        int width, height, count, columns, content;
    } cases[] = {
        {3 * iw + 10, ih + 12, 0, 3, 0},
        {3 * iw + 10, ih + 12, 3, 3, 0},
        {3 * iw + 9, ih + 12, 3, 2, 2 * ih + 12},
        // Not all fit: the scroll bar's room is taken off.
        {3 * iw + 10, ih + 12, 4, 2, 2 * ih + 12},
        {3 * iw + 10 + scrollBar, ih + 12, 4, 3, 2 * ih + 12},
        {3 * iw + 10, 2 * ih + 12, 6, 3, 0},
        {3 * iw + 10, 2 * ih + 11, 6, 2, 3 * ih + 12},
        // Too small for one cell: still one column and one row.
        {4, 4, 0, 1, 0},
        {4, 4, 1, 1, 0},
        {4, 4, 2, 1, 2 * ih + 12},
    };
    // For 4 items at width 3 * iw + 10, three columns need two rows, 2 * ih + 12, more than ih +
    // 12, so the scroll bar width is taken off and only two columns fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.count << " items");
        Create(c.width, c.height);
        int content = -1;
        EXPECT_EQ(c.columns, bar.GetColumnCount(c.count, &content));
        EXPECT_EQ(c.content, content);
    }
}

// A shown vertical scroll bar must not be counted twice: the count for 3 items stays 3 even though
// the style now has WS_VSCROLL.
TEST_F(BookmarkBarTest, AShownScrollBarDoesNotChangeTheColumns)
{
    Fill(7);
    Create(3 * iw + 10 + scrollBar, ih + 12);
    ASSERT_TRUE(bar.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(3, bar.GetColumnCount(7));
    EXPECT_EQ(3, bar.GetColumnCount(3));
    // Three items fit in one row, so Redraw is expected to hide the scroll bar again.
    Fill(3);
    bar.Redraw();
    EXPECT_FALSE(bar.GetStyle() & WS_VSCROLL);
}

// Cells start at x 5 and y 6, and each rectangle excludes its right and bottom edges, so the cell
// at x 3 * iw + 5 or below row 1's last item finds nothing.
TEST_F(BookmarkBarTest, HitTestFindsTheCellUnderThePoint)
{
    Fill(5);
    // Five items in three columns leave the sixth cell empty, and two rows of content against one
    // row of height scroll by exactly ih.
    Create(3 * iw + 10 + scrollBar, ih + 12); // 3 columns, 2 rows, scrolls by one row
    const struct {
        int x, y, scroll;
        const char* item;
    } cases[] = {
        {4, 10, 0, ""},           {5, 5, 0, ""},
        {5, 6, 0, "A"},           {iw + 4, 6, 0, "A"},
        {iw + 5, 6, 0, "B"},      {3 * iw + 4, ih + 5, 0, "C"},
        {3 * iw + 5, 10, 0, ""},  {5, ih + 6, 0, "D"},
        {iw + 5, ih + 6, 0, "E"}, {2 * iw + 5, ih + 6, 0, ""},
        {5, 6, ih, "D"},          {5, 5 - ih, ih, ""},
        {5, 6 - ih, ih, "A"},
    };
    for (const auto& c : cases) {
        // The position is set directly and then applied through UpdateScrollBars, and the ASSERT
        // checks the bar accepted it before the hit test relies on it.
        bar.m_vAxis.position = c.scroll;
        bar.UpdateScrollBars();
        ASSERT_EQ(c.scroll, bar.m_vAxis.position);
        EXPECT_EQ(c.item, Name(bar.HitTest({c.x, c.y}))) << c.x << ", " << c.y << " at " << c.scroll;
    }
    // An item's rectangle is where the hit test finds it, and no further.
    for (int scroll : {0, ih}) {
        // At scroll ih, points above the client area still reach row 0, so hit testing works in
        // scrolled content coordinates.
        bar.m_vAxis.position = scroll;
        bar.UpdateScrollBars();
        for (int k = 0; k < 5; ++k) {
            const RECT cell = bar.GetItemRect(k);
            EXPECT_EQ(folders[k], bar.HitTest({cell.left, cell.top})) << k << " at " << scroll;
            EXPECT_EQ(folders[k], bar.HitTest({cell.right - 1, cell.bottom - 1})) << k << " at " << scroll;
            // The first point outside the cell must belong to another item or to none.
            EXPECT_NE(folders[k], bar.HitTest({cell.right, cell.bottom})) << k << " at " << scroll;
        }
    }
}

// An insert position is a gap between cells, chosen by rounding to the nearest gap: x below iw / 2
// gives gap 0 and x from iw - iw / 2 gives gap 1.
TEST_F(BookmarkBarTest, InsertPositionsInAGridAndInOneColumn)
{
    Fill(5);
    // With 5 items, gap 3 of row 0 follows C and is valid, while gap 3 of row 1 would follow a
    // sixth item and is rejected. Column and row are still reported for rejected points.
    Create(3 * iw + 10, 2 * ih + 12); // 3 columns, 2 rows
    const struct {
        int x, y;
        bool valid;
        int column, row;
    } grid[] = {
        {0, 0, true, 0, 0},
        {iw / 2 - 1, 10, true, 0, 0},
        {iw - iw / 2, 10, true, 1, 0},
        {3 * iw, 10, true, 3, 0},
        {4 * iw, 10, false, 4, 0},
        {2 * iw, ih, true, 2, 1},
        {3 * iw, ih, false, 3, 1},
        {10, 2 * ih, false, 0, 2},
    };
    for (const auto& c : grid) {
        int column = -1, row = -1;
        EXPECT_EQ(c.valid, bar.GetInsertPosition({c.x, c.y}, column, row)) << c.x << ", " << c.y;
        EXPECT_EQ(c.column, column) << c.x << ", " << c.y;
        EXPECT_EQ(c.row, row) << c.x << ", " << c.y;
    }

    // In one column the gap index moves to the row, again rounded to the nearest gap, and the
    // column stays 0.
    Fill(3);
    Create(iw + 10, 3 * ih + 12);
    ASSERT_EQ(1, bar.GetColumnCount(3));
    const struct {
        int y;
        bool valid;
        int row;
    } column[] = {
        {0, true, 0},
        {ih - ih / 2 - 1, true, 0},
        {ih - ih / 2, true, 1},
        {3 * ih - ih / 2, true, 3},
        {4 * ih - ih / 2, false, 4},
    };
    // Row 3 follows the last of three items and is valid, while row 4 is past it.
    for (const auto& c : column) {
        int col = -1, row = -1;
        EXPECT_EQ(c.valid, bar.GetInsertPosition({iw, c.y}, col, row)) << c.y;
        EXPECT_EQ(0, col);
        EXPECT_EQ(c.row, row) << c.y;
    }
}

// Replays scripted mouse and key input so that one table row describes a whole gesture.
class BookmarkBarInputTest : public BookmarkBarTest {
protected:
    // Each step is one window message, and only PRESS and MOVE carry a held-button flag.
    struct Step {
        enum Kind { PRESS, DBLCLK, RPRESS, MOVE, RELEASE, RRELEASE, KEY } kind;
        int x, y; // a client point; for KEY, x is the key
    };
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::PRESS: Send(WM_LBUTTONDOWN, step.x, step.y, MK_LBUTTON); break;
            case Step::DBLCLK: Send(WM_LBUTTONDBLCLK, step.x, step.y, MK_LBUTTON); break;
            case Step::RPRESS: Send(WM_RBUTTONDOWN, step.x, step.y, MK_RBUTTON); break;
            case Step::MOVE: Send(WM_MOUSEMOVE, step.x, step.y, MK_LBUTTON); break;
            case Step::RELEASE: Send(WM_LBUTTONUP, step.x, step.y); break;
            case Step::RRELEASE: Send(WM_RBUTTONUP, step.x, step.y); break;
            // Key steps send only a virtual-key code with no point.
            case Step::KEY: ::SendMessageW(bar, WM_KEYDOWN, static_cast<WPARAM>(step.x), 0); break;
            }
        }
    }
};

// Three items in one row with room for five: A B C.
TEST_F(BookmarkBarInputTest, ClicksDragsAndRightClicksRaiseTheirEvents)
{
    // Five columns and extra height leave empty space right of C and below the row for empty-area
    // cases.
    Fill(3);
    Create(5 * iw + 10, ih + 40);
    Bind();
    // Every case uses the same y, the middle of row 0.
    const POINT a = Centre(0, 5), b = Centre(1, 5), c = Centre(2, 5);
    const int y = a.y;
    using S = Step;
    // A drag moves a press by 8 pixels or more on an axis, and 7 on both stays a click. The drop
    // gap comes from the last move, not the release point: "right of the bar" releases over gap 2
    // yet raises nothing. A move's position is the target gap among the original items, so A onto
    // gap 2 reports 2. Dropping on the dragged item's own gap or the gap right after it raises
    // nothing.
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* events;
    } cases[] = {
        {"a click", {{S::PRESS, a.x, y}, {S::RELEASE, a.x, y}}, "click(A) "},
        {"a double-click's press clicks too", {{S::DBLCLK, b.x, y}, {S::RELEASE, b.x, y}}, "click(B) "},
        {"7 pixels is still a click", {{S::PRESS, a.x, y}, {S::MOVE, a.x + 7, y - 7}, {S::RELEASE, a.x + 7, y - 7}},
         "click(A) "},
        {"8 pixels starts a drag, which ends without a drop cell",
         {{S::PRESS, a.x, y}, {S::MOVE, a.x + 8, y}, {S::RELEASE, a.x + 8, y}}, ""},
        {"a release over another item", {{S::PRESS, a.x, y}, {S::RELEASE, b.x, y}}, ""},
        {"the first item onto the gap after the second",
         {{S::PRESS, a.x, y}, {S::MOVE, a.x, y + 8}, {S::MOVE, 2 * iw, y}, {S::RELEASE, 2 * iw, y}}, "move(A,2) "},
        {"onto its own place", {{S::PRESS, a.x, y}, {S::MOVE, a.x + 8, y}, {S::MOVE, 3, y}, {S::RELEASE, 3, y}}, ""},
        {"onto the gap right after it",
         {{S::PRESS, a.x, y}, {S::MOVE, a.x + 8, y}, {S::MOVE, iw, y}, {S::RELEASE, iw, y}}, ""},
        {"the first item to the end",
         {{S::PRESS, a.x, y}, {S::MOVE, a.x + 8, y}, {S::MOVE, 3 * iw, y}, {S::RELEASE, 3 * iw, y}}, "move(A,3) "},
        {"the last item to the start", {{S::PRESS, c.x, y}, {S::MOVE, c.x - 8, y}, {S::MOVE, 0, y}, {S::RELEASE, 0, y}},
         "move(C,0) "},
        {"past the last gap", {{S::PRESS, a.x, y}, {S::MOVE, a.x + 8, y}, {S::MOVE, 4 * iw, y}, {S::RELEASE, 4 * iw, y}},
         ""},
        {"right of the bar", {{S::PRESS, a.x, y}, {S::MOVE, 2 * iw, y}, {S::MOVE, 5 * iw + 10, y}, {S::RELEASE, 2 * iw, y}},
         ""},
        {"Escape cancels the drag",
         {{S::PRESS, a.x, y}, {S::MOVE, 2 * iw, y}, {S::MOVE, 2 * iw, y}, {S::KEY, VK_ESCAPE, 0},
          {S::RELEASE, 2 * iw, y}},
         ""},
        {"Escape without a drag", {{S::PRESS, a.x, y}, {S::KEY, VK_ESCAPE, 0}, {S::RELEASE, a.x, y}}, "click(A) "},
        {"a right click on an item", {{S::RPRESS, b.x, y}, {S::RRELEASE, 3 * iw, y}}, "menu(B) "},
        {"a right click on the empty area", {{S::RPRESS, 4 * iw, y}, {S::RRELEASE, 4 * iw, y}}, "menu() "},
        {"a left click on the empty area", {{S::PRESS, 4 * iw, y}, {S::RELEASE, 4 * iw, y}}, ""},
    };
    // The log is cleared per case, but the bar itself carries over, so each case also checks that
    // the gesture left no mode or capture behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Run(c.steps);
        EXPECT_EQ(c.events, log);
        // Any leftover mode or capture would leak into the next case.
        EXPECT_EQ(CBookmarkBar::MODE_NONE, bar.GetMouseMode());
        EXPECT_NE(static_cast<HWND>(bar), ::GetCapture());
    }
}

// A press takes the capture and the keyboard focus, and its mode changes only once a move crosses
// the drag threshold.
TEST_F(BookmarkBarInputTest, DragModesAndTheirEnd)
{
    Fill(3);
    Create(5 * iw + 10, ih + 40);
    const POINT a = Centre(0, 5);
    Send(WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
    EXPECT_EQ(CBookmarkBar::MODE_PRESS, bar.GetMouseMode());
    EXPECT_EQ(static_cast<HWND>(bar), ::GetCapture());
    EXPECT_EQ(static_cast<HWND>(bar), ::GetFocus());
    // 8 pixels downward starts the drag, the same threshold the click cases show across.
    Send(WM_MOUSEMOVE, a.x, a.y + 8, MK_LBUTTON);
    EXPECT_EQ(CBookmarkBar::MODE_DRAG, bar.GetMouseMode());
    // Losing the capture ends the drag and the drop highlight.
    bar.SetDropHighlight(folders[1]);
    ::ReleaseCapture();
    // ReleaseCapture makes the bar lose the capture, which must reset the mode and clear a
    // highlight set from outside.
    EXPECT_EQ(CBookmarkBar::MODE_NONE, bar.GetMouseMode());
    EXPECT_EQ(nullptr, bar.GetDropHighlight());

    // This first right click runs before Bind, so it only shows the mode without a handler
    // attached.
    Send(WM_RBUTTONDOWN, a.x, a.y, MK_RBUTTON);
    EXPECT_EQ(CBookmarkBar::MODE_RIGHT_PRESS, bar.GetMouseMode());
    Send(WM_RBUTTONUP, a.x, a.y);
    // The menu point is expected in screen coordinates, the client point a converted by
    // ClientToScreen.
    POINT expected = a;
    ::ClientToScreen(bar, &expected);
    Bind();
    Send(WM_RBUTTONDOWN, a.x, a.y, MK_RBUTTON);
    Send(WM_RBUTTONUP, a.x, a.y);
    EXPECT_EQ(expected.x, menuPoint.x);
    EXPECT_EQ(expected.y, menuPoint.y);
}

// The pressed item is removed from the tree and the test drops its own reference, so the bar must
// not report it through the highlight or on release.
TEST_F(BookmarkBarInputTest, ADeletedItemRaisesNothing)
{
    Fill(3);
    Create(5 * iw + 10, ih + 40);
    Bind();
    const POINT b = Centre(1, 5);
    bar.SetDropHighlight(folders[1]);
    Send(WM_LBUTTONDOWN, b.x, b.y, MK_LBUTTON);
    folders[1]->RemoveFromParent();
    folders[1].reset();
    // The highlight no longer returns the removed node.
    EXPECT_EQ(nullptr, bar.GetDropHighlight());
    Send(WM_LBUTTONUP, b.x, b.y);
    EXPECT_EQ("", log);
}

// Dropping below the third row in one column reports row 3, the gap after the last item.
TEST_F(BookmarkBarInputTest, OneColumnMovesTakeTheRow)
{
    Fill(3);
    Create(iw + 10, 3 * ih + 12);
    Bind();
    const POINT a = Centre(0, 1);
    Run({{Step::PRESS, a.x, a.y}, {Step::MOVE, a.x, a.y + 8}, {Step::MOVE, a.x, 3 * ih - ih / 2},
         {Step::RELEASE, a.x, 3 * ih}});
    // As in the grid, the release point differs from the last move, and the move's gap is used.
    EXPECT_EQ("move(A,3) ", log);
}

// Client rows 0 to 5, the top margin, act as a resize grip, but only while services reports the
// bar as shown.
TEST_F(BookmarkBarInputTest, TheTopRowsResizeAShownBar)
{
    Fill(3);
    Create(5 * iw + 10, ih + 40);
    // The fake services start at the bar's real height, so resize results are measured from it.
    services.barHeight = ih + 40;
    // Moves the real cursor and then sends WM_SETCURSOR, returning the cursor the bar chose.
    const auto cursorAt = [&](int y) {
        CursorTo(100, y);
        ::SendMessageW(bar, WM_SETCURSOR, reinterpret_cast<WPARAM>(static_cast<HWND>(bar)),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    // System cursors are shared handles, so they can be compared to GetCursor's result.
    const HCURSOR sizing = ::LoadCursorW(nullptr, IDC_SIZENS), arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_EQ(sizing, cursorAt(0));
    EXPECT_EQ(sizing, cursorAt(5));
    EXPECT_EQ(arrow, cursorAt(6));
    EXPECT_EQ(sizing, cursorAt(2));
    // A press on the grip enters resize mode instead of a press or drag.
    Send(WM_LBUTTONDOWN, 100, 5, MK_LBUTTON);
    ASSERT_EQ(CBookmarkBar::MODE_RESIZE, bar.GetMouseMode());
    // The sizing cursor stays while the grip is held.
    EXPECT_EQ(sizing, cursorAt(40));
    // Dragging above the bar makes it taller, and the test expects ih + 72.
    CursorTo(100, -30);
    Send(WM_MOUSEMOVE, 100, -30, MK_LBUTTON);
    EXPECT_EQ(ih + 72, services.barHeight);
    CursorTo(100, 200);
    Send(WM_MOUSEMOVE, 100, 200, MK_LBUTTON);
    // Dragging far below stops at ih + 12, the minimum height.
    EXPECT_EQ(ih + 12, services.barHeight);
    // Each of the two moves led to one layout request through the fake services.
    EXPECT_EQ(2, services.layouts);
    Send(WM_LBUTTONUP, 100, 200);
    EXPECT_EQ(CBookmarkBar::MODE_NONE, bar.GetMouseMode());

    // Row 6 is no grip; nor is any row of a hidden bar.
    Send(WM_LBUTTONDOWN, 4 * iw, 6, MK_LBUTTON);
    // Row 6 is the first row below the grip, so a press there on empty space starts nothing.
    EXPECT_EQ(CBookmarkBar::MODE_NONE, bar.GetMouseMode());
    Send(WM_LBUTTONUP, 4 * iw, 6);
    // With the bar hidden, row 2 shows the arrow and a press there starts no resize.
    services.barShown = false;
    EXPECT_EQ(arrow, cursorAt(2));
    Send(WM_LBUTTONDOWN, 4 * iw, 2, MK_LBUTTON);
    EXPECT_EQ(CBookmarkBar::MODE_NONE, bar.GetMouseMode());
    Send(WM_LBUTTONUP, 4 * iw, 2);
}

// The auto-scroll timer scrolls only during a drag, by a step chosen from how far the cursor is
// inside or past a 24-pixel zone at either edge.
TEST_F(BookmarkBarInputTest, DraggingNearTheEdgesScrolls)
{
    Fill(30);
    const int height = 3 * ih + 12;
    // Thirty items in three columns make 10 rows with 3 in view, so the middle position has room
    // in both directions.
    Create(3 * iw + 10 + scrollBar, height); // 10 rows, 3 in view
    const POINT a = Centre(0, 3);
    const int middle = 4 * ih;
    // Each tick restarts at the middle position and returns only that tick's scroll change.
    const auto tick = [&](int y) {
        // The middle is row 4, so even a 48-pixel step stays within range both ways.
        bar.m_vAxis.position = middle;
        bar.UpdateScrollBars();
        CursorTo(a.x, y);
        ::SendMessageW(bar, WM_TIMER, CBookmarkBar::AUTO_SCROLL_TIMER, 0);
        return bar.m_vAxis.position - middle;
    };
    // Outside a drag the timer scrolls nothing.
    EXPECT_EQ(0, tick(0));
    Send(WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
    Send(WM_MOUSEMOVE, a.x, a.y + 8, MK_LBUTTON);
    ASSERT_EQ(CBookmarkBar::MODE_DRAG, bar.GetMouseMode());
    // The step is 16 plus 16 for every 32 pixels past the zone's inner edge: y 23 is 1 pixel in
    // and steps 16, y -8 is 32 in and steps 32, and y -40 is 64 in and steps 48. The bottom edge
    // mirrors this from height - 24.
    const struct {
        int y, step;
    } cases[] = {
        {-40, -48}, {-9, -32}, {-8, -32}, {-7, -16}, {0, -16}, {23, -16}, {24, 0},
        {height - 24, 0}, {height - 23, 16}, {height - 1, 16}, {height + 7, 16}, {height + 8, 32},
        {height + 39, 32}, {height + 40, 48},
    };
    for (const auto& c : cases) EXPECT_EQ(c.step, tick(c.y)) << c.y;
    // The scroll stops at either end.
    bar.m_vAxis.position = 0;
    bar.UpdateScrollBars();
    CursorTo(a.x, 0);
    ::SendMessageW(bar, WM_TIMER, CBookmarkBar::AUTO_SCROLL_TIMER, 0);
    EXPECT_EQ(0, bar.m_vAxis.position);
    Send(WM_LBUTTONUP, a.x, a.y);
}

// Pixels of the bar's paint.
class BookmarkBarPaintTest : public BookmarkBarTest {
protected:
    // Invalidating first makes the host render a full fresh paint rather than a partial one.
    ViewPixels Paint()
    {
        bar.Invalidate();
        return ViewHost::Paint(bar);
    }
    RECT Client()
    {
        RECT client = {};
        bar.GetClientRect(&client);
        return client;
    }
    // Whether the rectangle holds any pixel that is not the background.
    static bool Drawn(const ViewPixels& pixels, int left, int top, int right, int bottom)
    {
        // The range is half-open, so right and bottom are excluded.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (pixels.At(x, y) != BACKGROUND) return true;
        return false;
    }
    // The left x of the icon in a column, given the icon's 32-pixel square starting at y 8.
    int IconX(int column) const { return (iw - 42) / 2 + column * iw + 10; }
};

// The same background and right edge are expected with no root and with an empty root.
TEST_F(BookmarkBarPaintTest, AnEmptyBarShowsItsBackgroundAndRightEdge)
{
    for (bool withRoot : {false, true}) {
        if (withRoot) Fill(0);
        Create(400, ih + 12);
        const ViewPixels pixels = Paint();
        EXPECT_FALSE(bar.GetStyle() & WS_VSCROLL);
        EXPECT_FALSE(Drawn(pixels, 0, 0, 399, ih + 12));
        // Only the last column, x 399, carries the edge colour, and the Drawn check above stops
        // before it.
        for (int y : {0, ih}) EXPECT_EQ(RIGHT_EDGE, pixels.At(399, y));
    }
}

TEST_F(BookmarkBarPaintTest, ItemsShowIconsNamesAndTheDropHighlight)
{
    Fill(3);
    Create(5 * iw + 10, ih + 12);
    ViewPixels pixels = Paint();
    for (int k = 0; k < 3; ++k) {
        // Each of the three cells shows an icon where IconX points and a name from y 44.
        EXPECT_TRUE(Drawn(pixels, IconX(k), 8, IconX(k) + 32, 8 + 32)) << "folder icon " << k;
        EXPECT_TRUE(Drawn(pixels, k * iw + 10, 6 + 38, (k + 1) * iw, 6 + 38 + bar.GetTextHeight())) << "name " << k;
    }
    // The empty cells right of C draw nothing.
    EXPECT_FALSE(Drawn(pixels, 3 * iw + 8, 0, 5 * iw, ih + 12));

    // The highlight box spans iw + 8 to 2 * iw + 2 across and from y 6 to the bottom of row 0.
    bar.SetDropHighlight(folders[1]);
    pixels = Paint();
    // The corner pixels read the border colour, and the pixel one step inside reads the lighter
    // fill.
    const int left = iw + 8, right = 2 * iw + 2, bottom = 6 + ih;
    EXPECT_EQ(RGB(241, 201, 173), pixels.At(left, 6));
    EXPECT_EQ(RGB(241, 201, 173), pixels.At(right - 1, bottom - 1));
    EXPECT_EQ(RGB(252, 234, 221), pixels.At(left + 1, 7));
    // The gradient runs from light at the top to darker at the bottom.
    EXPECT_GT(GetGValue(pixels.At(left + 3, 8)), GetGValue(pixels.At(left + 3, bottom - 3)));
    // The pixel just left of the box stays background, so the box draws nothing outside its left
    // edge.
    EXPECT_EQ(BACKGROUND, pixels.At(left - 1, 10));
    // Clearing the highlight restores the background on the next paint.
    bar.SetDropHighlight(nullptr);
    EXPECT_EQ(BACKGROUND, Paint().At(left, 6));
}

TEST_F(BookmarkBarPaintTest, OwnIconsAreLoadedOnceAndMissingOnesShowTheFolder)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // The icon is written to the system's temporary folder and removed at the end of the test.
    const CString icon = CString(folder) + L"korvid-bar-test.ico";
    ASSERT_TRUE(WriteIconFile(icon, RGB(200, 0, 0)));
    Fill(3);
    // Folder 0 gets a real icon file, folder 1 a path with no file, and folder 2 none, which makes
    // folder 2 the reference for the folder icon.
    folders[0]->SetIconFile(icon);
    folders[1]->SetIconFile(CString(folder) + L"korvid-bar-missing.ico");
    Create(5 * iw + 10, ih + 12);
    ViewPixels pixels = Paint();
    // The centre pixel of the icon reads the file's red, so the bar drew the loaded icon rather
    // than the folder icon.
    EXPECT_EQ(RGB(200, 0, 0), pixels.At(IconX(0) + 16, 8 + 16));
    // Only the one file that loaded is in the cache.
    EXPECT_EQ(1u, bar.GetIconCache().GetCount());
    // The missing file draws what a folder without an icon file draws.
    for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx)
            ASSERT_EQ(pixels.At(IconX(2) + dx, 8 + dy), pixels.At(IconX(1) + dx, 8 + dy)) << dx << ", " << dy;
    // Upper case finds the cached icon; the missing file is not kept.
    CString upper = icon;
    // The cache is expected to match paths without regard to case, so an upper-case path reuses
    // the entry.
    upper.MakeUpper();
    folders[2]->SetIconFile(upper);
    pixels = Paint();
    EXPECT_EQ(RGB(200, 0, 0), pixels.At(IconX(2) + 16, 8 + 16));
    // Still one entry: the upper-case path added nothing, and the missing file was not cached on
    // either paint.
    EXPECT_EQ(1u, bar.GetIconCache().GetCount());
    ::DeleteFileW(icon.GetString());
}

TEST_F(BookmarkBarPaintTest, TheInsertionMarkFollowsTheDropCell)
{
    Fill(3);
    folders[0]->SetName(L"Drums");
    // A Japanese name and an overlong one make the paint run with wide characters and with a name
    // longer than its cell.
    folders[1]->SetName(L"ボーカル素材");
    folders[2]->SetName(L"A folder name far too long for its cell");
    Create(5 * iw + 10, ih + 40);
    const POINT a = Centre(0, 5);
    Send(WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
    // This move only starts the drag, so no drop gap exists yet and no mark may show.
    Send(WM_MOUSEMOVE, a.x + 8, a.y, MK_LBUTTON);
    ViewPixels pixels = Paint();
    // The dragged item paints its highlight one pixel right and down: (9, 7) rather than the
    // cell's (8, 6).
    EXPECT_NE(INSERTION_MARK, pixels.At(2 * iw + 4, 20)) << "no mark before a drop cell";
    // The dragged item is highlighted and offset by one pixel.
    EXPECT_EQ(RGB(241, 201, 173), pixels.At(9, 7));
    // The move to gap 2 sets the drop gap, and the vertical mark then spans x 2 * iw + 4 and 2 *
    // iw + 5 for the full row height.
    Send(WM_MOUSEMOVE, 2 * iw, a.y, MK_LBUTTON);
    pixels = Paint();
    EXPECT_EQ(INSERTION_MARK, pixels.At(2 * iw + 4, 6));
    EXPECT_EQ(INSERTION_MARK, pixels.At(2 * iw + 5, 6 + ih - 1));
    EXPECT_NE(INSERTION_MARK, pixels.At(2 * iw + 6, 20));
    // The screenshot of a drag over a bar with an outside drop target.
    bar.SetDropHighlight(folders[2]);
    pixels = Paint();
    // The directory is built from a macro by string-literal concatenation, and CreateDirectoryW is
    // called without checking its result so that the directory may already exist.
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    // The capture happens while both the insertion mark and the outside drop highlight are shown.
    EXPECT_TRUE(pixels.SavePng(screenshots + L"\\bookmark-bar.png"));
    Send(WM_LBUTTONUP, 2 * iw, a.y);
    // Releasing ends the drag, so the mark must be gone on the next paint.
    EXPECT_NE(INSERTION_MARK, Paint().At(2 * iw + 4, 6));

    // One column: a horizontal mark between the rows.
    Create(iw + 10, 3 * ih + 12);
    // The same bar is resized to one column of three rows; its items are unchanged.
    const POINT first = Centre(0, 1);
    Send(WM_LBUTTONDOWN, first.x, first.y, MK_LBUTTON);
    Send(WM_MOUSEMOVE, first.x, first.y + 8, MK_LBUTTON);
    // Moving to y 2 * ih selects gap 2 between rows, which one column shows as a horizontal mark.
    Send(WM_MOUSEMOVE, first.x, 2 * ih, MK_LBUTTON);
    pixels = Paint();
    // The mark covers y 2 * ih + 5 and 2 * ih + 6 across x 2 to iw + 7.
    for (int x : {2, iw + 7}) {
        EXPECT_EQ(INSERTION_MARK, pixels.At(x, 2 * ih + 5)) << x;
        EXPECT_EQ(INSERTION_MARK, pixels.At(x, 2 * ih + 6)) << x;
    }
    // x 1 is outside the mark's left end.
    EXPECT_NE(INSERTION_MARK, pixels.At(1, 2 * ih + 5));
    Send(WM_LBUTTONUP, first.x, 2 * ih);
}

} // namespace
