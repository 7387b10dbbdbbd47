/*
 * Tests the tree view's display list, row geometry, hit testing, scrolling into view and selection
 * events against the fixture's tree of named nodes. Each case changes flags or structure directly
 * on the nodes or through the tree's setters, then reads back rows, rectangles or raised
 * callbacks. Row names are compared as one space-joined string, so a whole display list is checked
 * in a single expectation. Geometry cases write the tree's scroll axes directly after Redraw and
 * reset them to zero afterwards.
 */
#include "TreeViewFixture.h"

#include "BookmarkNode.h"
#include "QuindLaneNodes.h"

#include <functional>
#include <string>

namespace {

// Joins the names with single spaces and narrows each wide character by a plain cast, which reads
// right for the ASCII node names used here; an empty list gives the empty string that the cases
// with no rows expect.
std::string Join(const std::vector<CString>& names)
{
    std::string joined;
    for (const CString& name : names) {
        if (!joined.empty()) joined += ' ';
        for (const wchar_t* c = name.GetString(); *c; ++c) joined += static_cast<char>(*c);
    }
    return joined;
}

class TreeViewTest : public TreeViewFixture {};

// Each case starts from a freshly built tree with the root row shown, applies its change, then
// checks the display list. A collapsed root hides everything under its row, but with the root row
// hidden its children are listed whatever its expanded flag; an invisible or absent root gives no
// rows at all.
TEST_F(TreeViewTest, DisplayListFollowsShowRootVisibilityAndExpansion)
{
    const struct {
        const char* name;
        std::function<void(TreeViewTest&)> change;
        const char* rows;
    } cases[] = {
        {"show root", [](TreeViewTest&) {}, "Content Alpha Alpha1 Alpha2 Gamma"},
        {"without root", [](TreeViewTest& t) { t.tree->SetShowRoot(false); }, "Alpha Alpha1 Alpha2 Gamma"},
        {"expanded child", [](TreeViewTest& t) { t.Node(L"Alpha2")->expanded = true; },
         "Content Alpha Alpha1 Alpha2 Alpha2a Gamma"},
        {"hidden shown and opened", [](TreeViewTest& t) {
             t.Node(L"Hidden")->visible = true;
             t.Node(L"Hidden")->expanded = true;
         }, "Content Alpha Alpha1 Alpha2 Hidden HiddenChild Gamma"},
        {"collapsed", [](TreeViewTest& t) { t.Node(L"Alpha")->expanded = false; }, "Content Alpha Gamma"},
        {"collapsed root", [](TreeViewTest& t) { t.root->expanded = false; }, "Content"},
        {"collapsed root without root row", [](TreeViewTest& t) {
             t.root->expanded = false;
             t.tree->SetShowRoot(false);
         }, "Alpha Alpha1 Alpha2 Gamma"},
        {"invisible root", [](TreeViewTest& t) { t.root->visible = false; }, ""},
        {"no root", [](TreeViewTest& t) { t.tree->SetRoot(TreeNodePtr()); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding first stops a change from the previous case, such as a collapsed root, from
        // leaking into this one; the two setters then reset the tree's own state.
        BuildTree();
        tree->SetShowRoot(true);
        tree->SetRoot(root);
        c.change(*this);
        EXPECT_EQ(c.rows, Join(Rows()));
    }
}

// The rows are kept between paints: changes made to the nodes without a
// word to the tree must still show at its next look at them.
TEST_F(TreeViewTest, RowsFollowNodeChangesMadeBehindTheTreesBack)
{
    const struct {
        const char* name;
        std::function<void(TreeViewTest&)> change;
        const char* rows;
    } cases[] = {
        {"expanded", [](TreeViewTest& t) { t.Node(L"Alpha2")->expanded = true; },
         "Content Alpha Alpha1 Alpha2 Alpha2a Gamma"},
        {"collapsed", [](TreeViewTest& t) { t.Node(L"Alpha")->expanded = false; }, "Content Alpha Gamma"},
        {"shown", [](TreeViewTest& t) { t.Node(L"Hidden")->visible = true; }, "Content Alpha Alpha1 Alpha2 Hidden Gamma"},
        {"flag copied", [](TreeViewTest& t) { t.Node(L"Alpha2")->expanded = t.Node(L"Alpha")->expanded; },
         "Content Alpha Alpha1 Alpha2 Alpha2a Gamma"},
        {"child added", [](TreeViewTest& t) { t.Add(t.Node(L"Alpha"), L"Alpha3"); },
         "Content Alpha Alpha1 Alpha2 Alpha3 Gamma"},
        {"child removed", [](TreeViewTest& t) { t.Node(L"Alpha1")->RemoveFromParent(); }, "Content Alpha Alpha2 Gamma"},
        {"children sorted", [](TreeViewTest& t) {
             t.Add(t.Node(L"Alpha"), L"Aardvark");
             t.Node(L"Alpha")->SortChildren();
         }, "Content Alpha Aardvark Alpha1 Alpha2 Gamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTree();
        tree->SetRoot(root);
        tree->Redraw();
        // Checking the starting list after Redraw means the rows expected after the change can
        // only come from the tree noticing a node edit it was never told about.
        EXPECT_EQ("Content Alpha Alpha1 Alpha2 Gamma", Join(Rows()));
        c.change(*this);
        EXPECT_EQ(c.rows, Join(Rows()));
        // Gamma stays the last row in every case, so hit testing the centre of that row checks
        // that hit testing reads the same refreshed rows as the display list.
        const TreeNodePtr last = tree->HitTest(RowCentre(static_cast<int>(Rows().size()) - 1));
        EXPECT_EQ(CString(L"Gamma"), NameOf(last)) << "hit test";
    }

    // A longer name widens the content, and the horizontal bar with it.
    BuildTree();
    tree->SetRoot(root);
    tree->Redraw();
    const CString longName(std::wstring(120, L'W').c_str());
    Node(L"Gamma")->SetName(longName);
    tree->Redraw();
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(tree->GetScrollInfo(SB_HORZ, &info));
    // The 16 is the icon width used in the geometry test: the range must exceed icon plus the new
    // label, so a width left over from the first Redraw fails here.
    EXPECT_GT(info.nMax, NameSize(longName).cx + 16);
}

TEST_F(TreeViewTest, RowGeometryIndentsByLevelAndIconAndScrolls)
{
    // The link node is added beside the fixture's children, and levels are recomputed so it has a
    // level before any rectangle is asked for.
    tree->SetRoot(root);
    auto link = std::make_shared<CQuindLaneLinkNode>();
    link->SetName(L"Link");
    root->AddChild(link);
    root->UpdateLevel();
    const int iconWidth = 16;
    // Rows are 20 high from a top margin of 4, and each level indents 16 from a left edge of 4.
    // For example, Alpha2 at level 2 has x = 4 + 2*16 = 36, and as the fourth row it has top = 4 +
    // 3*20 = 64.
    const struct {
        const char* name;
        const wchar_t* node;
        bool showRoot;
        int hPosition, vPosition;
        int x, top; // the icon's left edge and the row's top
        // With an icon the label starts 16 + 5 past x; without one it starts 4 in, and the row
        // ends at the label's right. Link sits at x 4, one level left of its level 1, and is the
        // sixth row at top 104 because Hidden stays out of the list.
        bool icon;
    } cases[] = {
        {"root row, no icon", L"Content", true, 0, 0, 4, 4, false},
        {"level 1", L"Alpha", true, 0, 0, 20, 24, true},
        {"level 2", L"Alpha2", true, 0, 0, 36, 64, true},
        {"without the root row", L"Alpha", false, 0, 0, 20, 4, true},
        {"indent offset -1", L"Link", true, 0, 0, 4, 104, false},
        {"scrolled", L"Alpha1", true, 8, 20, 36 - 8, 44 - 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree->SetShowRoot(c.showRoot);
        tree->Redraw();
        // Positions are set after Redraw, so only the offsets move the rectangles: Alpha1 at (36,
        // 44) comes out at (28, 24) with positions 8 and 20.
        tree->m_hAxis.position = c.hPosition;
        tree->m_vAxis.position = c.vPosition;
        // The link was added outside the fixture's name lookup, so its own pointer is used.
        const TreeNodePtr node = c.node == CString(L"Link") ? TreeNodePtr(link) : Node(c.node);
        const SIZE name = NameSize(c.node);
        const RECT rect = tree->GetNodeRect(node);
        const RECT label = tree->GetLabelRect(node);
        const int labelLeft = c.x + (c.icon ? iconWidth + 5 : 4);
        EXPECT_EQ(c.x, rect.left);
        EXPECT_EQ(c.top, rect.top);
        EXPECT_EQ(c.top + 20, rect.bottom);
        EXPECT_EQ(c.x + (c.icon ? iconWidth + 5 : 0) + name.cx, rect.right);
        EXPECT_EQ(labelLeft, label.left);
        EXPECT_EQ(c.top + 4, label.top);
        EXPECT_EQ(labelLeft + name.cx, label.right);
        EXPECT_EQ(c.top + 4 + name.cy, label.bottom);
    }
    tree->m_hAxis.position = 0;
    tree->m_vAxis.position = 0;
    // Alpha2a sits under a collapsed node and HiddenChild under an invisible one; neither has a
    // row, so each comes back with zero edges instead of a position.
    const RECT none = tree->GetNodeRect(Node(L"Alpha2a"));
    EXPECT_TRUE(::IsRectEmpty(&none) && none.left == 0 && none.top == 0) << "collapsed away";
    const RECT hidden = tree->GetLabelRect(Node(L"HiddenChild"));
    EXPECT_TRUE(hidden.left == 0 && hidden.right == 0 && hidden.bottom == 0);
}

TEST_F(TreeViewTest, HitTestGivesTheFirstRowItsTopMarginAndRectanglesOfTheNode)
{
    // The first row starts at 4, so y from 0 to 3 is Content's top margin, and Gamma, the fifth
    // row, ends at 103. The cases also pin that y = -15 still lands on Content while -40 finds
    // nothing, and that a vertical position of 20 moves the Content/Alpha boundary from 24 to 4.
    tree->SetRoot(root);
    tree->Redraw();
    const struct {
        int vPosition, y;
        const wchar_t* node; // empty: none
    } cases[] = {
        {0, 0, L"Content"}, {0, 3, L"Content"},  {0, 23, L"Content"}, {0, 24, L"Alpha"},
        {0, 103, L"Gamma"}, {0, 104, L""},        {0, 500, L""},       {0, -15, L"Content"},
        {0, -40, L""},      {20, 0, L"Content"},  {20, 4, L"Alpha"},   {20, 3, L"Content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vPosition << "/" << c.y);
        tree->m_vAxis.position = c.vPosition;
        RECT row = {};
        RECT label = {};
        // HitTest fills in the row and label rectangles of the node it finds, and these must equal
        // what GetNodeRect and GetLabelRect report for that node.
        const TreeNodePtr node = tree->HitTest(c.y, &row, &label);
        EXPECT_EQ(CString(c.node), NameOf(node));
        if (!node) continue;
        const RECT expectedRow = tree->GetNodeRect(node);
        const RECT expectedLabel = tree->GetLabelRect(node);
        EXPECT_TRUE(::EqualRect(&expectedRow, &row));
        EXPECT_TRUE(::EqualRect(&expectedLabel, &label));
    }
}

TEST_F(TreeViewTest, EnsureVisibleExpandsAncestorsAndScrollsTheRowIntoView)
{
    tree->SetRoot(root);
    // With Alpha collapsed and twelve children added under Alpha2a, Deep11 starts with no row at
    // all, and it lies below the client area once its ancestors open.
    Node(L"Alpha")->expanded = false;
    for (int i = 0; i < 12; ++i) Add(Node(L"Alpha2a"), (L"Deep" + std::to_wstring(i)).c_str());
    root->UpdateLevel();
    tree->Redraw();
    const TreeNodePtr deep = Node(L"Deep11");
    const RECT before = tree->GetNodeRect(deep);
    EXPECT_TRUE(::IsRectEmpty(&before));

    // EnsureVisible must open every ancestor, scroll until the row's bottom fits the client area,
    // and pass the new position to the scroll bar.
    tree->EnsureVisible(deep);
    EXPECT_TRUE(Node(L"Alpha")->expanded);
    EXPECT_TRUE(Node(L"Alpha2")->expanded);
    EXPECT_TRUE(Node(L"Alpha2a")->expanded);
    RECT client = {};
    tree->GetClientRect(&client);
    RECT rect = tree->GetNodeRect(deep);
    EXPECT_GT(tree->m_vAxis.position, 0);
    EXPECT_LE(rect.bottom, client.bottom);
    EXPECT_GE(rect.top, 0);
    SCROLLINFO bar = {};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_POS;
    ASSERT_TRUE(tree->GetScrollInfo(SB_VERT, &bar));
    EXPECT_EQ(tree->m_vAxis.position, bar.nPos) << "the bar shows the move";

    // The root row's top margin is 4, so scrolling back to it must leave the position at 4 for the
    // row's top to read 0.
    tree->EnsureVisible(root);
    rect = tree->GetNodeRect(root);
    EXPECT_EQ(0, rect.top) << "scrolled back up by the row's overhang";
}

TEST_F(TreeViewTest, SelectNodeRaisesEveryTimeAndKeepsOneSelection)
{
    std::vector<CString> raised;
    tree->SetOnSelChanged([&](TreeNodePtr node) { raised.push_back(node ? node->GetName() : CString(L"<none>")); });
    // Before SetRoot the tree has nothing to search, so selecting does nothing and sets no flag on
    // the node.
    tree->SelectNode(Node(L"Alpha"));
    EXPECT_TRUE(raised.empty()) << "no root, nothing happens";
    EXPECT_FALSE(Node(L"Alpha")->selected);

    // SetRoot selects the root and raises the Content entry. Selecting the same node twice raises
    // both times.
    tree->SetRoot(root);
    tree->SelectNode(Node(L"Alpha1"));
    tree->SelectNode(Node(L"Alpha1"));
    tree->SelectNode(Node(L"HiddenChild"));
    EXPECT_EQ(Node(L"HiddenChild"), tree->GetSelectedNode()) << "hidden nodes are found too";
    tree->SelectNode(TreeNodePtr());
    EXPECT_EQ(nullptr, tree->GetSelectedNode());
    const std::vector<CString> expected = {L"Content", L"Alpha1", L"Alpha1", L"HiddenChild", L"<none>"};
    EXPECT_EQ(expected, raised);
    int selected = 0;
    // Sums the selected flags over the fixture's nodes and the root; after a null selection the
    // total must be zero.
    for (const auto& node : nodes) selected += node.second->selected;
    EXPECT_EQ(0, selected + root->selected);
}

TEST_F(TreeViewTest, SetRootOfAnEmptyRootWithoutRootRowStillSelectsIt)
{
    // An empty bookmark root with its row hidden leaves no rows, yet SetRoot still selects the
    // root and raises once, and HitTest over the empty list returns null.
    auto empty = std::make_shared<CBookmarkRootNode>();
    TreeNodePtr selected;
    int raised = 0;
    tree->SetOnSelChanged([&](TreeNodePtr node) {
        selected = node;
        ++raised;
    });
    tree->SetShowRoot(false);
    tree->SetRoot(empty);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(1, raised);
    EXPECT_EQ(empty, selected);
    EXPECT_EQ(empty, tree->GetSelectedNode());
    EXPECT_EQ(nullptr, tree->HitTest(10));
}

TEST_F(TreeViewTest, SettersKeepOnlyTheLastCallbackAndUnboundEventsAreSkipped)
{
    // SetRoot selects the root, which raises the selection event, here with nothing bound to it.
    tree->SetRoot(root); // no callbacks bound: nothing fails
    int first = 0;
    int second = 0;
    // The second setter replaces the first, so only the second counter moves when the root is
    // selected.
    tree->SetOnSelChanged([&](TreeNodePtr) { ++first; });
    tree->SetOnSelChanged([&](TreeNodePtr) { ++second; });
    tree->SelectNode(root);
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
}

} // namespace
