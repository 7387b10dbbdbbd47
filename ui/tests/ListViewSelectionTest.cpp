/*
 * Drives the list view's mouse, keyboard, drag-and-drop and cursor handling with window messages
 * and direct calls. It then checks selection, focus, anchor, the callbacks raised and the global
 * LastSelectedSerial. The fixture subclass records every callback into vectors. Press, Release and
 * Click send messages at x 70, inside the File name column, at the vertical centre of a row as
 * RowCentre computes it. The table-driven test resets items, events and the global for each case,
 * so every case starts from the state it names.
 */
#include "ListViewFixture.h"

#include <functional>
#include <set>
#include <string>

namespace {

// M and K are short names for the selection methods that the change callback reports, which keeps
// the expected vectors in the table short.
typedef CListView::CSelectMethod Method;
const Method M = CListView::SELECT_BY_MOUSE;
const Method K = CListView::SELECT_BY_KEYBOARD;

class ListViewSelectionTest : public ListViewFixture {
protected:
    void SetUp() override
    {
        ListViewFixture::SetUp();
        items = MakeItems(6);
        // Each callback appends its arguments, so tests compare the exact order of events. The
        // begin-drag handler only counts drags and gives back no data object.
        list->SetOnSelChanged([this](Method method) { methods.push_back(method); });
        list->SetOnContextMenu([this](ListItemPtr item, POINT point) {
            contextItems.push_back(item);
            contextPoints.push_back(point);
        });
        list->SetOnItemDblClick([this](ListItemPtr item) { doubleClicked.push_back(item); });
        list->SetOnBeginDrag([this](IDataObject** data) {
            ++drags;
            *data = nullptr;
        });
        list->SetItems(items);
        list->Redraw();
        list->SetFocus();
    }

    // The client coordinates go into lParam and the key flags into wParam, as mouse messages carry
    // them. SendMessageW delivers the message synchronously, so its effects can be checked right
    // after.
    void Send(UINT message, int x, int y, WPARAM keys = 0) { ::SendMessageW(*list, message, keys, MAKELPARAM(x, y)); }
    void Press(int index, WPARAM keys = MK_LBUTTON, UINT message = WM_LBUTTONDOWN)
    {
        Send(message, 70, RowCentre(index), keys);
    }
    void Release(int index, UINT message = WM_LBUTTONUP) { Send(message, 70, RowCentre(index)); }
    // The extra key flags are sent with the press only; the release carries none.
    void Click(int index, WPARAM keys = 0)
    {
        Press(index, MK_LBUTTON | keys);
        Release(index);
    }
    void RightClick(int index)
    {
        Press(index, MK_RBUTTON, WM_RBUTTONDOWN);
        Release(index, WM_RBUTTONUP);
    }

    // Reads the selected flags of the shared items, so tests see what the list wrote into them.
    std::set<int> Selected() const
    {
        std::set<int> selected;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i]->selected) selected.insert(i);
        return selected;
    }
    // Returns -1 for a null or unknown item, which matches the table's -1 for none.
    int IndexOf(const ListItemPtr& item) const
    {
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i] == item) return i;
        return -1;
    }

    ListItemVector items;
    std::vector<Method> methods;
    ListItemVector contextItems;
    std::vector<POINT> contextPoints;
    ListItemVector doubleClicked;
    int drags = 0;
};

TEST_F(ListViewSelectionTest, StartStateTimesActionGiveSelectionFocusAnchorEventsAndLastSerial)
{
    // NONE starts with nothing selected. ONE_AND_THREE calls SelectItems with items 1 and 3, which
    // leaves focus and anchor on item 1, as the arrow-key and shift cases show. FOCUS_ON_TWO flags
    // item 2 before SetItems; SetItems clears the flag but keeps the focus on item 2, with no
    // anchor.
    enum Start { NONE, ONE_AND_THREE, FOCUS_ON_TWO };
    // A plain click reports two mouse changes, one at the press and one at the release. A press
    // alone on an already selected item keeps {1, 3}, so the collapse to the clicked item waits
    // for the release. A right-click on a selected item changes nothing and leaves
    // LastSelectedSerial as it was.
    const struct {
        const char* name;
        Start start;
        std::function<void()> action;
        std::set<int> selected;
        int focus, anchor; // -1: none
        std::vector<Method> methods;
        int lastSerialIndex; // the item whose serial LastSelectedSerial holds; -1: unchanged
        int contextMenus;
    } cases[] = {
        {"click", NONE, [this] { Click(2); }, {2}, 2, 2, {M, M}, 2, 0},
        {"click a selected one", ONE_AND_THREE, [this] { Click(3); }, {3}, 3, 3, {M, M}, 3, 0},
        {"press a selected one", ONE_AND_THREE, [this] { Press(3); }, {1, 3}, 3, 3, {M}, 3, 0},
        {"ctrl-click a selected one", ONE_AND_THREE, [this] { Click(3, MK_CONTROL); },
         {1}, 3, 3, {M, M}, 3, 0},
        {"ctrl-click another", ONE_AND_THREE, [this] { Click(2, MK_CONTROL); },
         {1, 2, 3}, 2, 2, {M, M}, 2, 0},
        {"shift-click from the focus", FOCUS_ON_TWO, [this] { Click(4, MK_SHIFT); },
         {2, 3, 4}, 4, 2, {M}, 4, 0},
        {"shift-click without focus", NONE, [this] { Click(2, MK_SHIFT); }, {0, 1, 2}, 2, 0,
         {M}, 2, 0},
        {"shift-click from the anchor", ONE_AND_THREE, [this] { Click(2, MK_SHIFT); },
         {1, 2}, 2, 1, {M}, 2, 0},
        {"ctrl-shift-click keeps", ONE_AND_THREE,
         [this] { Click(4, MK_SHIFT | MK_CONTROL); }, {1, 2, 3, 4}, 4, 1, {M}, 4, 0},
        {"right-click an unselected one", ONE_AND_THREE, [this] { RightClick(4); }, {4}, 4,
         4, {M}, 4, 1},
        {"right-click a selected one", ONE_AND_THREE, [this] { RightClick(3); }, {1, 3}, 3,
         3, {}, -1, 1},
        {"right-click empty space", NONE,
         [this] {
             // y 200 is below the six 18-pixel rows, which end at 108, so no item is hit: no
             // selection, no event, no menu.
             Send(WM_RBUTTONDOWN, 70, 200, MK_RBUTTON);
             Send(WM_RBUTTONUP, 70, 200);
         },
         {}, -1, -1, {}, -1, 0},
        {"down with nothing selected", NONE, [this] { list->OnKeyDown(VK_DOWN); }, {0}, 0,
         0, {K}, 0, 0},
        {"down from the focus", ONE_AND_THREE, [this] { list->OnKeyDown(VK_DOWN); }, {2}, 2,
         2, {K}, 2, 0},
        {"up from the focus", ONE_AND_THREE, [this] { list->OnKeyDown(VK_UP); }, {0}, 0, 0,
         {K}, 0, 0},
        {"down from an unselected focus", FOCUS_ON_TWO, [this] { list->OnKeyDown(VK_DOWN); },
         {0}, 0, 0, {K}, 0, 0},
        {"up on the first", NONE,
         [this] {
             // Up on row 0 keeps it selected but still reports a keyboard change, which gives two
             // K events.
             list->OnKeyDown(VK_DOWN);
             list->OnKeyDown(VK_UP);
         },
         {0}, 0, 0, {K, K}, 0, 0},
        {"down on the last", NONE,
         [this] {
             // Down on the last row keeps row 5, and the K event is still raised.
             Click(5);
             list->OnKeyDown(VK_DOWN);
         },
         {5}, 5, 5, {M, M, K}, 5, 0},
        {"select all", NONE, [this] { list->SelectAll(); }, {0, 1, 2, 3, 4, 5}, 0, 0,
         {CListView::SELECT_BY_PROGRAM}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ListItemPtr& item : items) item->selected = false;
        if (c.start == FOCUS_ON_TWO) items[2]->selected = true;
        // SetItems rebuilds the list's state from the reset flags, so the previous case's
        // selection does not carry over.
        list->SetItems(items);
        if (c.start == ONE_AND_THREE) list->SelectItems({items[1], items[3]});
        methods.clear();
        contextItems.clear();
        // The sentinel -7 lets a case with lastSerialIndex -1 check that the action left the
        // global untouched.
        LastSelectedSerial = -7;

        c.action();

        EXPECT_EQ(c.selected, Selected());
        EXPECT_EQ(c.focus, IndexOf(list->GetFocusItem()));
        EXPECT_EQ(c.anchor, IndexOf(list->GetAnchorItem()));
        EXPECT_EQ(c.methods, methods);
        EXPECT_EQ(c.lastSerialIndex < 0 ? -7 : items[c.lastSerialIndex]->serial, LastSelectedSerial);
        EXPECT_EQ(c.contextMenus, static_cast<int>(contextItems.size()));
        ::ReleaseCapture(); // ends a press the case left open
    }
}

TEST_F(ListViewSelectionTest, SelectionOperations)
{
    // With {4, 2} passed, both the focus and the first selected item are items[2], and
    // GetSelectedItems returns list order. LastSelectedSerial holds items[4]'s serial.
    list->SelectItems({items[4], items[2]});
    EXPECT_EQ((std::set<int>{2, 4}), Selected());
    EXPECT_EQ(items[2], list->GetFocusItem());
    EXPECT_EQ(items[2], list->GetFirstSelectedItem());
    EXPECT_EQ((ListItemVector{items[2], items[4]}), list->GetSelectedItems());
    EXPECT_EQ(items[4]->serial, LastSelectedSerial);
    list->ClearSelection();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(list->GetFirstSelectedItem());
    // FindItem looks an item up by its serial and returns an empty pointer for -5.
    EXPECT_EQ(items[3], list->FindItem(items[3]->serial));
    EXPECT_FALSE(list->FindItem(-5));

    // A fresh list keeps its focus on the last item that was selected.
    items[1]->selected = true;
    items[3]->selected = true;
    list->SetItems(items);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(items[3], list->GetFocusItem());
    EXPECT_FALSE(list->GetAnchorItem());

    list->SetItems({});
    methods.clear();
    list->SelectAll();
    EXPECT_TRUE(methods.empty()) << "nothing to select";
}

TEST_F(ListViewSelectionTest, DoubleClickRaisesTheItemOrNothing)
{
    Click(2);
    // A double-click message arrives as the second press after a full click on row 2, and the
    // callback receives items[2].
    Press(2, MK_LBUTTON, WM_LBUTTONDBLCLK);
    Release(2);
    // y 250 is below every row, so the callback gets a null item, and the selection from the first
    // click stays.
    Send(WM_LBUTTONDBLCLK, 70, 250, MK_LBUTTON);
    Send(WM_LBUTTONUP, 70, 250);
    ASSERT_EQ(2u, doubleClicked.size());
    EXPECT_EQ(items[2], doubleClicked[0]);
    EXPECT_FALSE(doubleClicked[1]);
    EXPECT_EQ((std::set<int>{2}), Selected());
}

TEST_F(ListViewSelectionTest, ContextMenuComesAtTheReleaseInScreenCoordinates)
{
    RightClick(1);
    ASSERT_EQ(1u, contextItems.size());
    // The callback reports the release point in screen coordinates, so the expected point is row
    // 1's client point at x 70 passed through ClientToScreen.
    POINT expected = {70, RowCentre(1)};
    ::ClientToScreen(*list, &expected);
    EXPECT_EQ(expected.x, contextPoints[0].x);
    EXPECT_EQ(expected.y, contextPoints[0].y);
}

TEST_F(ListViewSelectionTest, ALeftPressDragsAtTwelvePixelsNotEleven)
{
    list->SelectItems({items[1], items[2]});
    const int y = RowCentre(2);
    // None of these moves starts a drag. The diagonal -11, -11 is about 15.6 pixels long, which
    // shows the threshold is checked on each axis separately and not on the distance.
    for (const auto& move : {std::make_pair(11, 0), std::make_pair(0, 11), std::make_pair(-11, -11)}) {
        Press(2);
        Send(WM_MOUSEMOVE, 70 + move.first, y + move.second, MK_LBUTTON);
        Release(2);
    }
    EXPECT_EQ(0, drags);
    for (const auto& move : {std::make_pair(12, 0), std::make_pair(0, -12)}) {
        // The first loop's plain releases collapsed the selection to item 2, so it is restored
        // before each drag.
        list->SelectItems({items[1], items[2]});
        Press(2);
        Send(WM_MOUSEMOVE, 70 + move.first, y + move.second, MK_LBUTTON);
        EXPECT_EQ((std::set<int>{1, 2}), Selected()) << "the drag takes every selected item";
        Release(2);
        EXPECT_EQ((std::set<int>{1, 2}), Selected()) << "the release after a drag changes nothing";
    }
    EXPECT_EQ(2, drags);
}

TEST_F(ListViewSelectionTest, ARightPressNeverDragsAndKeepsItsContextMenu)
{
    list->SelectItems({items[2]});
    Press(2, MK_RBUTTON, WM_RBUTTONDOWN);
    // The move of 30 pixels is far past the left-button threshold, yet a right press starts no
    // drag, and its release still opens the menu.
    Send(WM_MOUSEMOVE, 70, RowCentre(2) + 30, MK_RBUTTON);
    Release(2, WM_RBUTTONUP);
    EXPECT_EQ(0, drags);
    EXPECT_EQ(1u, contextItems.size());
}

TEST_F(ListViewSelectionTest, SplitterZoneResizesTheShownTreePaneOnly)
{
    // With the tree pane shown, x 3 at the list's left edge is a splitter zone. The real cursor
    // and the message coordinates both move 40 pixels left; the result is one tree width of 290 -
    // 40 and one layout, with no selection and no event.
    services.treeShown = true;
    POINT origin = {3, RowCentre(1)};
    ::ClientToScreen(*list, &origin);
    ::SetCursorPos(origin.x, origin.y);
    Send(WM_LBUTTONDOWN, 3, RowCentre(1), MK_LBUTTON);
    ::SetCursorPos(origin.x - 40, origin.y);
    Send(WM_MOUSEMOVE, -37, RowCentre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, -37, RowCentre(1));
    EXPECT_EQ(std::vector<int>{290 - 40}, services.treeWidths);
    EXPECT_EQ(1, services.layouts);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(methods.empty());

    // Without a tree pane, the same point is an ordinary click on row 1.
    services.treeShown = false;
    Send(WM_LBUTTONDOWN, 3, RowCentre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, 3, RowCentre(1));
    EXPECT_EQ((std::set<int>{1}), Selected());
}

TEST_F(ListViewSelectionTest, CursorIsSetOnlyForTheListsOwnWindow)
{
    services.treeShown = true;
    POINT origin = {2, 50};
    ::ClientToScreen(*list, &origin);
    ::SetCursorPos(origin.x, origin.y);
    // x 2 lies in the splitter zone while the tree is shown. The list's own WM_SETCURSOR sets the
    // west-east sizing cursor and returns TRUE, while a message whose wParam names another window
    // returns FALSE and leaves the I-beam in place.
    HCURSOR beam = ::LoadCursorW(nullptr, IDC_IBEAM);
    ::SetCursor(beam);
    // A child's message (the edit's) is left alone.
    EXPECT_EQ(FALSE, ::SendMessageW(*list, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.Window()), HTCLIENT));
    EXPECT_EQ(beam, ::GetCursor());
    EXPECT_EQ(TRUE, ::SendMessageW(*list, WM_SETCURSOR, reinterpret_cast<WPARAM>(static_cast<HWND>(*list)), HTCLIENT));
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_SIZEWE), ::GetCursor());
    ::SetCursorPos(origin.x + 100, origin.y);
    ::SendMessageW(*list, WM_SETCURSOR, reinterpret_cast<WPARAM>(static_cast<HWND>(*list)), HTCLIENT);
    // At x 102, outside the zone, the arrow cursor is set.
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_ARROW), ::GetCursor());
}

TEST_F(ListViewSelectionTest, DropSourceAnswers)
{
    // Escape or a second mouse button cancels the drag, a held left button continues it whatever
    // the modifier keys, and a released left button drops.
    const struct {
        BOOL escape;
        DWORD keys;
        HRESULT expected;
    } cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_SHIFT, S_OK},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, list->QueryContinueDrag(c.escape, c.keys));

    // The list itself is handed out as IDropSource. IDataObject is refused, and the out pointer is
    // cleared to null as COM requires on failure.
    IDropSource* source = nullptr;
    EXPECT_EQ(S_OK, list->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&source)));
    EXPECT_EQ(static_cast<IDropSource*>(list.get()), source);
    IDataObject* data = reinterpret_cast<IDataObject*>(1);
    EXPECT_EQ(E_NOINTERFACE, list->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)));
    EXPECT_EQ(nullptr, data);

    // The move cursor while the program's drop target decided a move inside the main window.
    POINT inside = {50, 50};
    ::ClientToScreen(*list, &inside);
    ::SetCursorPos(inside.x, inside.y);
    // The effect passed in stays DROPEFFECT_COPY; the answer follows m_dropEffect and the cursor.
    // A move inside the host window sets a cursor from the module's resources and returns S_OK. A
    // copy, or a move with the cursor outside the window, asks for the default cursors.
    list->m_dropEffect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, list->GiveFeedback(DROPEFFECT_COPY));
    EXPECT_EQ(::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103)), ::GetCursor());
    list->m_dropEffect = DROPEFFECT_COPY;
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, list->GiveFeedback(DROPEFFECT_COPY));
    list->m_dropEffect = DROPEFFECT_MOVE;
    RECT window = {};
    ::GetWindowRect(host.Window(), &window);
    ::SetCursorPos(window.right + 20, window.bottom + 20);
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, list->GiveFeedback(DROPEFFECT_COPY));
}

TEST_F(ListViewSelectionTest, EnsureVisibleScrollsTheRowIntoWholeView)
{
    ListItemVector many = MakeItems(100);
    list->SetItems(many);
    list->Redraw();
    RECT client = {};
    list->GetClientRect(&client);
    // Row 50 starts at y 900. EnsureVisible scrolls until the whole row fits in the client height,
    // and ItemAt at top + 1 must then hit that same row.
    list->EnsureVisible(many[50]);
    list->Redraw();
    const int top = 50 * 18 - list->m_vAxis.position;
    EXPECT_GE(top, 0);
    EXPECT_LE(top + 18, client.bottom) << "the whole row shows";
    EXPECT_EQ(many[50], list->ItemAt(top + 1)) << "hits and paint agree";
    // Row 3 at y 54 now lies above the view, so it scrolls exactly to the top.
    list->EnsureVisible(many[3]);
    EXPECT_EQ(3 * 18, list->m_vAxis.position) << "a row above moves to the top";
}

} // namespace
