/*
 * Drives CTreeView with short scripts of Steps and compares the callbacks it raises, written as
 * tokens in one space-separated string, against the expected text of each case. X turns a row and
 * a zone into a client x coordinate, and RowCentre supplies the y. Run plays the steps in order
 * and remembers the last press, so MOVE steps are offsets from it. Each case rebuilds the tree,
 * sets the root and focus, chooses a drag handler, and afterwards cancels any rename and rebinds
 * the callbacks. TreeRenameTest adds a thread hook that counts how often the rename edit is
 * destroyed.
 */
#include "TreeViewFixture.h"

#include "BookmarkNode.h"
#include "WindowUtil.h"

#include <string>
#include <vector>

namespace {

// Where a press lands in a row: the 20 pixels left of the icon, the icon,
// the name, or right of the tree's rows.
enum Zone { EXPANDER, ICON, NAME };

struct Step {
    enum Kind { PRESS, RELEASE, DBLCLK, RPRESS, RRELEASE, MOVE, KEY, WAIT, MARK, EXPANDED } kind;
    int row = 0;  // PRESS/DBLCLK/RPRESS/RELEASE: display row; MOVE: dx from the press
    int arg = 0;  // zone; MOVE: dy; KEY: virtual key; WAIT: ms; EXPANDED: row
};

Step Press(int row, Zone zone = NAME) { return {Step::PRESS, row, zone}; }
Step Release(int row, Zone zone = NAME) { return {Step::RELEASE, row, zone}; }
Step DblClk(int row, Zone zone = NAME) { return {Step::DBLCLK, row, zone}; }
Step RPress(int row) { return {Step::RPRESS, row, NAME}; }
Step RRelease(int row) { return {Step::RRELEASE, row, NAME}; }
Step Move(int dx, int dy) { return {Step::MOVE, dx, dy}; }
Step Key(int key) { return {Step::KEY, 0, key}; }
Step Wait(int ms) { return {Step::WAIT, 0, ms}; }
// Logs "|" so an expected string can show which events come before and after a wait.
Step Mark() { return {Step::MARK}; }
// Logs the row's name followed by "+" when it is expanded or "-" when it is not, at the moment the
// step runs.
Step Expanded(int row) { return {Step::EXPANDED, 0, row}; }

class TreeViewInputTest : public TreeViewFixture {
public:
    void SetUp() override
    {
        TreeViewFixture::SetUp();
        tree->SetRoot(root);
        tree->Redraw();
        tree->SetFocus();
        Bind();
    }

    void Log(const std::string& entry)
    {
        // Entries are joined by single spaces with none at the start, so an expected string such
        // as "sel(Gamma)" needs no padding.
        if (!log.empty()) log += ' ';
        log += entry;
    }
    // Narrows each character with a cast, which is enough for the ASCII names used here. A null
    // node gives "", so a menu over empty space logs "menu()".
    static std::string Name(const TreeNodePtr& node)
    {
        std::string name;
        if (node)
            for (const wchar_t* c = node->GetName().GetString(); *c; ++c) name += static_cast<char>(*c);
        return name;
    }

    // Called again after each case, because the case loop clears the end-rename handler before
    // cancelling.
    void Bind()
    {
        tree->SetOnSelChanged([this](TreeNodePtr node) { Log("sel(" + Name(node) + ")"); });
        tree->SetOnBeginRename([this] { Log("begin"); });
        tree->SetOnEndRename([this] { Log("end"); });
        tree->SetOnRename([this](TreeNodePtr node, CString text) {
            std::string name;
            for (const wchar_t* c = text.GetString(); *c; ++c) name += static_cast<char>(*c);
            Log("rename(" + Name(node) + "," + name + ")");
        });
        tree->SetOnDragOver([this](TreeNodePtr node, POINT) { Log("over(" + Name(node) + ")"); });
        tree->SetOnDrop([this](TreeNodePtr node, POINT) { Log("drop(" + Name(node) + ")"); });
        tree->SetOnDragCancel([this](TreeNodePtr node, POINT) { Log("cancel(" + Name(node) + ")"); });
        tree->SetOnContextMenu([this](TreeNodePtr node, POINT point) {
            Log("menu(" + Name(node) + ")");
            menuPoint = point;
        });
    }

    // A row past the visible ones gives x 100 over empty space, so row 8 lands below the last row.
    // EXPANDER is 10 pixels left of the node rectangle, ICON is 6 inside it, and NAME is 3 inside
    // the label.
    int X(int row, int zone)
    {
        TreeNodeVector rows;
        tree->GetVisibleNodes(rows);
        if (row >= static_cast<int>(rows.size())) return 100;
        const RECT rect = tree->GetNodeRect(rows[row]);
        const RECT label = tree->GetLabelRect(rows[row]);
        return zone == EXPANDER ? rect.left - 10 : zone == ICON ? rect.left + 6 : label.left + 3;
    }

    void Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        ::SendMessageW(*tree, message, keys, MAKELPARAM(x, y));
    }

    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::PRESS:
                // The press point is kept so that later MOVE steps can be offsets from it.
                press = {X(step.row, step.arg), RowCentre(step.row)};
                Send(WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
                break;
            case Step::DBLCLK:
                press = {X(step.row, step.arg), RowCentre(step.row)};
                Send(WM_LBUTTONDBLCLK, press.x, press.y, MK_LBUTTON);
                break;
            case Step::RPRESS:
                press = {X(step.row, step.arg), RowCentre(step.row)};
                Send(WM_RBUTTONDOWN, press.x, press.y, MK_RBUTTON);
                break;
            case Step::RELEASE: Send(WM_LBUTTONUP, X(step.row, step.arg), RowCentre(step.row)); break;
            case Step::RRELEASE: Send(WM_RBUTTONUP, X(step.row, step.arg), RowCentre(step.row)); break;
            // The left button stays held during moves, which is what lets a drag start.
            case Step::MOVE: Send(WM_MOUSEMOVE, press.x + step.row, press.y + step.arg, MK_LBUTTON); break;
            case Step::KEY: ::SendMessageW(*tree, WM_KEYDOWN, step.arg, 0); break;
            // Pumping lets timers fire, such as the delayed start of a rename.
            case Step::WAIT: ViewHost::Pump(step.arg); break;
            case Step::MARK: Log("|"); break;
            case Step::EXPANDED: {
                TreeNodeVector rows;
                tree->GetVisibleNodes(rows);
                Log(Name(rows[step.arg]) + (rows[step.arg]->expanded ? "+" : "-"));
                break;
            }
            }
        }
    }

    std::string log;
    POINT press = {0, 0};
    POINT menuPoint = {0, 0};
};

// Rows: 0 Content, 1 Alpha (expanded), 2 Alpha1, 3 Alpha2 (collapsed, one child), 4 Gamma.
TEST_F(TreeViewInputTest, MouseAndKeySequencesRaiseTheirEvents)
{
    // NO_HANDLER removes the drag query. REFUSES and ALLOWS log "can(...)" and then refuse or
    // allow the drag.
    enum Drag { NO_HANDLER, REFUSES, ALLOWS };
    const struct {
        const char* name;
        Drag drag;
        std::vector<Step> steps;
        const char* events;
    } cases[] = {
        {"a click selects", NO_HANDLER, {Press(4), Release(4)}, "sel(Gamma)"},
        {"a slow second click on the name renames 400 ms after the release", NO_HANDLER,
         {Press(4), Release(4), Wait(50), Press(4), Release(4), Wait(350), Mark(), Wait(1500)},
         "sel(Gamma) sel(Gamma) | begin"},
        {"a second click on the icon only selects again", NO_HANDLER,
         {Press(4), Release(4), Press(4, ICON), Release(4, ICON), Wait(600)}, "sel(Gamma) sel(Gamma)"},
        {"a double-click toggles instead of renaming", NO_HANDLER,
         {Press(3), Release(3), DblClk(3), Release(3), Wait(600), Expanded(3)}, "sel(Alpha2) sel(Alpha2) Alpha2+"},
        {"the expander zone toggles without selecting", NO_HANDLER,
         {Press(1, EXPANDER), Release(1, EXPANDER), Expanded(1)}, "Alpha-"},
        {"a double-click in the expander zone toggles twice", NO_HANDLER,
         {Press(3, EXPANDER), Release(3, EXPANDER), DblClk(3, EXPANDER), Release(3, EXPANDER), Expanded(3)},
         "sel(Alpha2) Alpha2-"},
        {"no drag without a handler", NO_HANDLER, {Press(4), Move(12, 0), Move(30, 0), Release(4)}, "sel(Gamma)"},
        {"a refused drag ends the press", REFUSES, {Press(4), Move(0, 12), Move(0, 30), Release(4)},
         "sel(Gamma) can(Gamma)"},
        {"a drag starts at 12 pixels, moves and drops", ALLOWS,
         {Press(4), Move(11, 11), Mark(), Move(12, 0), Move(20, 5), Move(30, 5), Release(4)},
         "sel(Gamma) | can(Gamma) over(Gamma) over(Gamma) drop(Gamma)"},
        {"Escape cancels a drag", ALLOWS, {Press(2), Move(-12, 0), Key(VK_ESCAPE), Release(2)},
         "sel(Alpha1) can(Alpha1) cancel(Alpha1)"},
        {"a press that starts a drag drops the pending rename", ALLOWS,
         {Press(4), Release(4), Press(4), Move(12, 0), Release(4), Wait(600)},
         "sel(Gamma) sel(Gamma) can(Gamma) drop(Gamma)"},
        {"a right click on a node selects it", NO_HANDLER, {RPress(2), RRelease(2)}, "sel(Alpha1) menu(Alpha1)"},
        {"a right click on empty space", NO_HANDLER, {RPress(8), RRelease(8)}, "menu()"},
        {"a left click on empty space", NO_HANDLER, {Press(8), Release(8)}, ""},
        {"F2 on the root does nothing", NO_HANDLER, {Key(VK_F2)}, ""},
        {"F2 renames the selection", NO_HANDLER, {Press(2), Release(2), Key(VK_F2)}, "sel(Alpha1) begin"},
        {"Up on the first row", NO_HANDLER, {Key(VK_UP)}, ""},
        {"Down walks the rows", NO_HANDLER, {Key(VK_DOWN), Key(VK_DOWN), Key(VK_UP)},
         "sel(Alpha) sel(Alpha1) sel(Alpha)"},
        {"Down on the last row", NO_HANDLER, {Press(4), Release(4), Key(VK_DOWN)}, "sel(Gamma)"},
        {"keys are ignored during a drag", ALLOWS, {Press(2), Move(12, 0), Key(VK_DOWN), Key(VK_F2), Release(2)},
         "sel(Alpha1) can(Alpha1) drop(Alpha1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTree();
        tree->SetRoot(root);
        tree->Redraw();
        tree->SetFocus();
        // Without a drag query, no drag ever starts; the "no drag without a handler" case checks
        // this.
        if (c.drag == NO_HANDLER) tree->SetOnQueryCanDrag(nullptr);
        else
            tree->SetOnQueryCanDrag([this, allow = c.drag == ALLOWS](TreeNodePtr node, bool& allowed) {
                // The tree hands in allowed as false, so the handler has to set it to permit the
                // drag.
                EXPECT_FALSE(allowed);
                Log("can(" + Name(node) + ")");
                allowed = allow;
            });
        log.clear();
        Run(c.steps);
        EXPECT_EQ(c.events, log);
        // Every sequence, dropped or cancelled drags included, must end with no mouse mode left
        // active.
        EXPECT_EQ(CTreeView::MODE_NONE, tree->GetMouseMode());
        // Removing the end handler before CancelRename keeps a still-open rename from logging
        // "end" into the next case; Bind then restores it.
        tree->SetOnEndRename(nullptr);
        tree->CancelRename();
        Bind();
    }
}

TEST_F(TreeViewInputTest, ContextMenuPointIsOnTheScreen)
{
    Run({RPress(2), RRelease(2)});
    // The menu point is the right release position converted to screen coordinates.
    const POINT expected = zel::ClientToScreen({X(2, NAME), RowCentre(2)}, *tree);
    EXPECT_EQ(expected.x, menuPoint.x);
    EXPECT_EQ(expected.y, menuPoint.y);
}

TEST_F(TreeViewInputTest, SplitterAtTheRightEdgeResizesTheShownPane)
{
    RECT window = {};
    tree->GetWindowRect(&window);
    const int width = window.right - window.left;
    services.treeShown = true;
    services.treeWidth = 250;
    log.clear();
    // x is taken from the window width, so the press lands at the right edge where the splitter
    // is.
    Send(WM_LBUTTONDOWN, width - 5, RowCentre(1), MK_LBUTTON);
    EXPECT_EQ(CTreeView::MODE_SPLITTER, tree->GetMouseMode());
    Send(WM_MOUSEMOVE, width + 20, RowCentre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, width + 20, RowCentre(1));
    ASSERT_EQ(1u, services.treeWidths.size());
    // The width is read from the real cursor, not from the message coordinates, so a move that
    // exists only as messages leaves it at 250.
    EXPECT_EQ(250, services.treeWidths[0]) << "the real cursor did not move";
    EXPECT_EQ(1, services.layouts);
    EXPECT_EQ("", log) << "the row under the splitter is not selected";

    services.treeShown = false;
    // With the pane hidden, the same press is an ordinary click and selects row 1.
    Send(WM_LBUTTONDOWN, width - 5, RowCentre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, width - 5, RowCentre(1));
    EXPECT_EQ("sel(Alpha)", log);

    // The border right of the client area is the splitter too.
    services.treeShown = true;
    ::SendMessageW(*tree, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(window.right - 1, window.top + 30));
    EXPECT_EQ(CTreeView::MODE_SPLITTER, tree->GetMouseMode());
    Send(WM_LBUTTONUP, 0, 0);
}

class TreeRenameTest : public TreeViewInputTest {
public:
    // Each rename test starts with Gamma (row 4) selected and an empty log.
    void SetUp() override
    {
        TreeViewInputTest::SetUp();
        Run({Press(4), Release(4)});
        log.clear();
    }
    void Begin()
    {
        Run({Key(VK_F2)});
        ASSERT_TRUE(tree->IsRenaming());
        ASSERT_TRUE(::IsWindow(tree->GetEditWindow()));
        edit = tree->GetEditWindow();
        EXPECT_EQ(edit, ::GetFocus());
    }
    // SetWindowTextW makes the edit send EN_CHANGE, just as typing would.
    void Type(const wchar_t* text) { ::SetWindowTextW(edit, text); }

    // Every DestroyWindow of the edit, nested ones included, passes the
    // computer-based-training hook first.
    static LRESULT CALLBACK CountDestroys(int code, WPARAM wParam, LPARAM lParam)
    {
        // Counts only HCBT_DESTROYWND for the watched edit and passes every hook call on to the
        // next hook.
        if (code == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == watched) ++destroys;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void WatchEdit()
    {
        watched = edit;
        destroys = 0;
    }
    void TearDown() override { ::UnhookWindowsHookEx(hook); }

    HWND edit = nullptr;
    // Installed when the fixture is constructed, before SetUp, for this thread only. The hook
    // procedure has no `this`, so it uses the static members.
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, &TreeRenameTest::CountDestroys, nullptr, ::GetCurrentThreadId());
    static HWND watched;
    static int destroys;
};

HWND TreeRenameTest::watched = nullptr;
int TreeRenameTest::destroys = 0;

// A rename is raised only when the text differs from the node's name. A change of case counts,
// blanks are kept, and Escape never renames. Leaving the box, a press, a scroll and a new root all
// commit the edit. Each ending destroys the edit exactly once.
TEST_F(TreeRenameTest, EndingsRaiseOneEndAndARenameOnlyForAChangedName)
{
    const struct {
        const char* name;
        const wchar_t* text;
        std::function<void(TreeRenameTest&)> end;
        const char* events;
    } cases[] = {
        {"Enter with the same text", L"Gamma", [](TreeRenameTest& t) { ::SendMessageW(t.edit, WM_KEYDOWN, VK_RETURN, 0); },
         "begin end"},
        {"Enter with a case change", L"gamma", [](TreeRenameTest& t) { ::SendMessageW(t.edit, WM_KEYDOWN, VK_RETURN, 0); },
         "begin end rename(Gamma,gamma)"},
        {"Enter keeps blanks", L" New ", [](TreeRenameTest& t) { ::SendMessageW(t.edit, WM_KEYDOWN, VK_RETURN, 0); },
         "begin end rename(Gamma, New )"},
        {"Escape", L"Other", [](TreeRenameTest& t) { ::SendMessageW(t.edit, WM_KEYDOWN, VK_ESCAPE, 0); }, "begin end"},
        {"leaving the box commits", L"Other", [](TreeRenameTest& t) { ::SetFocus(t.host.Window()); },
         "begin end rename(Gamma,Other)"},
        {"a press commits", L"Other", [](TreeRenameTest& t) { t.Run({Press(1), Release(1)}); },
         "begin end rename(Gamma,Other)"},
        {"a scroll commits", L"Other", [](TreeRenameTest& t) { ::SendMessageW(*t.tree, WM_VSCROLL, SB_LINEDOWN, 0); },
         "begin end rename(Gamma,Other)"},
        {"a new root commits", L"Other", [](TreeRenameTest& t) { t.tree->SetRoot(t.root); },
         "begin end rename(Gamma,Other) sel(Content)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Begin();
        Type(c.text);
        WatchEdit();
        c.end(*this);
        EXPECT_EQ(c.events, log);
        EXPECT_EQ(1, destroys) << "the edit is destroyed once";
        EXPECT_FALSE(::IsWindow(edit)) << "the edit is gone";
        EXPECT_FALSE(tree->IsRenaming());
        // Gamma is selected again so that the next case's F2 renames the same node.
        Run({Press(4), Release(4)});
        tree->SelectNode(Node(L"Gamma"));
    }
}

TEST_F(TreeRenameTest, TheBoxFollowsTheTextAndTheNameIsNotChangedByTheTree)
{
    Begin();
    const RECT label = tree->GetLabelRect(Node(L"Gamma"));
    RECT box = {};
    ::GetWindowRect(edit, &box);
    ::MapWindowPoints(nullptr, *tree, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(label.left, box.left);
    EXPECT_EQ(label.top, box.top);
    const SIZE name = NameSize(L"Gamma");
    // The box is the name's width plus 8, with a minimum of 28: a 40-pixel name gives 48, and
    // anything narrower than 20 gives 28.
    EXPECT_EQ(name.cx < 20 ? 28 : name.cx + 8, box.right - box.left);

    Type(L"A much longer folder name");
    ::GetWindowRect(edit, &box);
    EXPECT_EQ(NameSize(L"A much longer folder name").cx + 8, box.right - box.left) << "EN_CHANGE fits the box";
    Type(L"");
    ::GetWindowRect(edit, &box);
    EXPECT_EQ(28, box.right - box.left) << "an empty box keeps its minimum";
    EXPECT_EQ(NameSize(L"0").cy, box.bottom - box.top);

    Type(L"Renamed");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    // The tree only reports the new text through OnRename; the node's name stays unchanged.
    EXPECT_EQ(CString(L"Gamma"), Node(L"Gamma")->GetName());
    EXPECT_EQ(*tree, ::GetFocus()) << "the tree takes the focus back";
}

// A long name typed into a folder far to the right stops at the tree's edge.
TEST_F(TreeRenameTest, TheGrowingBoxEndsAtTheClientsRightEdge)
{
    // Alpha1 sits at a deeper indent, so the box starts right of x 0.
    Run({Press(2), Release(2)});
    Begin();
    RECT client = {};
    tree->GetClientRect(&client);
    RECT box = {};
    ::GetWindowRect(edit, &box);
    ::MapWindowPoints(nullptr, *tree, reinterpret_cast<POINT*>(&box), 2);
    ASSERT_GT(box.left, 0);
    CString name;
    while (NameSize(name).cx < client.right) name += L"Long folder name ";
    Type(name);
    ::GetWindowRect(edit, &box);
    ::MapWindowPoints(nullptr, *tree, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(client.right, box.right);
    ::SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(TreeRenameTest, TheEditKeepsItsOwnCursor)
{
    Begin();
    // The edit asks its parent first; the tree leaves the edit's query to
    // the default handling, which sets the edit's class cursor.
    ::SendMessageW(*tree, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_IBEAM), ::GetCursor());
    ::SendMessageW(*tree, WM_SETCURSOR, reinterpret_cast<WPARAM>(static_cast<HWND>(*tree)),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // For the tree's own window, the query gives the arrow.
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_ARROW), ::GetCursor());
}

TEST_F(TreeRenameTest, RootAndBookmarkRootCannotBeRenamed)
{
    auto bookmarks = std::make_shared<CBookmarkRootNode>();
    bookmarks->SetName(L"Bookmarks");
    // Neither the bookmark root nor the content root can be renamed; F2 and BeginRename with a
    // null node must both leave the log empty.
    tree->SetRoot(bookmarks);
    log.clear();
    Run({Key(VK_F2)});
    EXPECT_FALSE(tree->IsRenaming());
    tree->BeginRename(TreeNodePtr());
    EXPECT_EQ("", log);
}

} // namespace
