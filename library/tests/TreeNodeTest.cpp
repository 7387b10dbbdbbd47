/*
 * Tests CTreeNode's tree structure and the node kinds derived from it. AddChild links parent and
 * child, keeps insertion order, sets each node's level to its depth, refuses cycles and null, and
 * moves a node that already has a parent. RemoveFromParent turns a subtree into a root. Parents
 * own their children, while the parent link does not keep a parent alive. Further tests cover
 * subtree checks, sibling and pre-order walks, the case-folding sort, per-kind image indices and
 * flags, and collectors that gather nodes of one kind.
 */
#include "BookmarkNode.h"
#include "CStringPrint.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "NodeCollectors.h"
#include "TrashCanRootNode.h"

#include <gtest/gtest.h>

namespace {

// A plain CTreeNode with only a name set, used as the generic node in most tests.
TreeNodePtr Node(const wchar_t* name)
{
    auto node = std::make_shared<CTreeNode>();
    node->SetName(name);
    return node;
}

// root
//   a
//     a1
//     a2
//       a21
//   b
struct SmallTree {
    TreeNodePtr root = Node(L"root"), a = Node(L"a"), a1 = Node(L"a1"), a2 = Node(L"a2"), a21 = Node(L"a21"),
                b = Node(L"b");
    // Children are added in this order, so root's children are a then b and a's are a1 then a2;
    // the tests rely on that order.
    SmallTree()
    {
        root->AddChild(a);
        a->AddChild(a1);
        a->AddChild(a2);
        a2->AddChild(a21);
        root->AddChild(b);
    }
};

// Child names in stored order, used to check ordering after adds, moves, removals and sorts.
std::vector<CString> Names(const TreeNodePtr& parent)
{
    std::vector<CString> names;
    for (const TreeNodePtr& child : parent->GetChildren()) names.push_back(child->GetName());
    return names;
}

} // namespace

TEST(TreeNodeTest, AddChildSetsParentOrderAndLevels)
{
    SmallTree t;
    EXPECT_EQ(2, t.root->GetChildCount());
    EXPECT_EQ(t.a, t.root->GetChild(0));
    EXPECT_EQ(t.b, t.root->GetChild(1));
    EXPECT_EQ(t.a, t.a2->GetParent());
    EXPECT_EQ(nullptr, t.root->GetParent());
    // Level counts the steps from the root: 0 for root, 3 for a21.
    EXPECT_EQ(0, t.root->level);
    EXPECT_EQ(1, t.a->level);
    EXPECT_EQ(2, t.a2->level);
    EXPECT_EQ(3, t.a21->level);
    EXPECT_EQ(t.root, t.a21->GetRoot());
    EXPECT_EQ(t.root, t.root->GetRoot());
}

TEST(TreeNodeTest, AddingUnderItselfOrADescendantChangesNothing)
{
    SmallTree t;
    // Adding a node under itself, under its own descendant a21, or adding null is ignored, without
    // touching parents, children or levels.
    t.a->AddChild(t.a);
    t.a21->AddChild(t.a);
    t.a->AddChild(nullptr);
    EXPECT_EQ(t.root, t.a->GetParent());
    EXPECT_EQ(0, t.a21->GetChildCount());
    EXPECT_EQ((std::vector<CString>{L"a1", L"a2"}), Names(t.a));
    EXPECT_EQ(1, t.a->level);
    EXPECT_EQ(3, t.a21->level);
}

TEST(TreeNodeTest, AddingANodeWithAParentMovesIt)
{
    SmallTree t;
    // a2 is taken out of a's children before joining b; its level stays 2 because b is also at
    // level 1.
    t.b->AddChild(t.a2);
    EXPECT_EQ((std::vector<CString>{L"a1"}), Names(t.a));
    EXPECT_EQ((std::vector<CString>{L"a2"}), Names(t.b));
    EXPECT_EQ(t.b, t.a2->GetParent());
    EXPECT_EQ(2, t.a2->level);
    t.a21->AddChild(t.b);  // a21 now lies below b: refused
    EXPECT_EQ(t.root, t.b->GetParent());
    // Moving b under a1 (level 2) recomputes levels down the moved subtree: b becomes 3, a2 4 and
    // a21 5.
    t.a1->AddChild(t.b);
    EXPECT_EQ(t.a1, t.b->GetParent());
    EXPECT_EQ(3, t.b->level);
    EXPECT_EQ(4, t.a2->level);
    EXPECT_EQ(5, t.a21->level);
}

TEST(TreeNodeTest, RemoveFromParentMakesARootAndKeepsSiblingOrder)
{
    SmallTree t;
    auto c = Node(L"c");
    t.a->AddChild(c);
    // Removal keeps the remaining siblings in order, a1 then c, and relevels the detached subtree
    // from 0.
    t.a2->RemoveFromParent();
    EXPECT_EQ((std::vector<CString>{L"a1", L"c"}), Names(t.a));
    EXPECT_EQ(nullptr, t.a2->GetParent());
    EXPECT_EQ(0, t.a2->level);
    EXPECT_EQ(1, t.a21->level);
    // Removing a node that has no parent changes nothing.
    t.a2->RemoveFromParent();
    EXPECT_EQ(0, t.a2->level);
}

TEST(TreeNodeTest, DestroyedParentLeavesAHeldChildAsARoot)
{
    TreeNodePtr child = Node(L"child");
    std::weak_ptr<CTreeNode> grandchild;
    {
        // Only this scope holds parent, so it is destroyed at the closing brace while child
        // survives through the test's own pointer.
        TreeNodePtr parent = Node(L"parent");
        parent->AddChild(child);
        auto g = Node(L"g");
        child->AddChild(g);
        grandchild = g;
        EXPECT_EQ(1, child->level);
    }
    // The destroyed parent leaves child with no parent and levels recomputed from 0, so the parent
    // link does not own the parent.
    EXPECT_EQ(nullptr, child->GetParent());
    EXPECT_EQ(0, child->level);
    ASSERT_FALSE(grandchild.expired());
    EXPECT_EQ(1, grandchild.lock()->level);
    std::weak_ptr<CTreeNode> held = child;
    // g was held only by child, so releasing child frees both: children are owned by their parent.
    child.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(grandchild.expired());
}

TEST(TreeNodeTest, SubtreeAndAncestorTests)
{
    SmallTree t;
    EXPECT_TRUE(t.a21->IsInSubtreeOf(t.a));
    // IsInSubtreeOf counts a node as part of its own subtree and is false for null.
    EXPECT_TRUE(t.a->IsInSubtreeOf(t.a));
    EXPECT_FALSE(t.a->IsInSubtreeOf(t.a21));
    EXPECT_FALSE(t.b->IsInSubtreeOf(t.a));
    EXPECT_FALSE(t.a->IsInSubtreeOf(nullptr));
    // Unlike IsInSubtreeOf, HasAncestor is false for a node paired with itself, and false when
    // either argument is null.
    EXPECT_TRUE(CTreeNode::HasAncestor(t.root, t.a21));
    EXPECT_FALSE(CTreeNode::HasAncestor(t.a21, t.a21));
    EXPECT_FALSE(CTreeNode::HasAncestor(nullptr, t.a21));
    EXPECT_FALSE(CTreeNode::HasAncestor(t.root, nullptr));
}

TEST(TreeNodeTest, SiblingsAndPreOrderWalksBothWays)
{
    SmallTree t;
    EXPECT_EQ(nullptr, t.a->GetPrevSibling());
    EXPECT_EQ(t.b, t.a->GetNextSibling());
    EXPECT_EQ(t.a, t.b->GetPrevSibling());
    EXPECT_EQ(nullptr, t.b->GetNextSibling());
    EXPECT_EQ(nullptr, t.root->GetNextSibling());

    // The expected pre-order lists each node before its children, with children in order.
    const std::vector<TreeNodePtr> preOrder = {t.root, t.a, t.a1, t.a2, t.a21, t.b};
    for (size_t i = 0; i + 1 < preOrder.size(); ++i) {
        // GetNext and GetPrevious step through that order one node at a time, in opposite
        // directions.
        EXPECT_EQ(preOrder[i + 1], preOrder[i]->GetNext()) << i;
        EXPECT_EQ(preOrder[i], preOrder[i + 1]->GetPrevious()) << i;
    }
    EXPECT_EQ(nullptr, t.b->GetNext());
    EXPECT_EQ(nullptr, t.root->GetPrevious());
    // The walks ignore the display flags.
    t.a->visible = false;
    EXPECT_EQ(t.a, t.root->GetNext());
}

TEST(TreeNodeTest, SortChildrenFoldsOnlyAsciiLettersAndIsStable)
{
    struct {
        std::vector<const wchar_t*> names;
        std::vector<CString> sorted;
    } cases[] = {
        {{L"beta", L"Alpha", L"alpha"}, {L"Alpha", L"alpha", L"beta"}},
        {{L"alpha", L"Alpha"}, {L"alpha", L"Alpha"}},
        {{L"ab", L"a", L"B"}, {L"a", L"ab", L"B"}},
        {{L"Zed", L"_x"}, {L"_x", L"Zed"}},  // '_' (0x5F) before the folded 'z' (0x7A)
        {{L"\x00E9", L"\x00C9", L"z"}, {L"z", L"\x00C9", L"\x00E9"}},
    };
    for (const auto& c : cases) {
        auto parent = Node(L"p");
        for (const wchar_t* name : c.names) parent->AddChild(Node(name));
        parent->SortChildren();
        EXPECT_EQ(c.sorted, Names(parent)) << c.names.front();
    }
}

TEST(TreeNodeTest, SortChildrenSortsTheWholeSubtree)
{
    auto root = Node(L"r");
    auto x = Node(L"x");
    root->AddChild(x);
    root->AddChild(Node(L"c"));
    x->AddChild(Node(L"b"));
    x->AddChild(Node(L"a"));
    // One call on the root also sorts x's children.
    root->SortChildren();
    EXPECT_EQ((std::vector<CString>{L"c", L"x"}), Names(root));
    EXPECT_EQ((std::vector<CString>{L"a", L"b"}), Names(x));
}

TEST(TreeNodeTest, NodeKindsDrawAndBehaveByKind)
{
    auto content = std::make_shared<CContentNode>();
    auto top = std::make_shared<CContentTopNode>();
    auto bookmark = std::make_shared<CBookmarkNode>(5);
    auto bookmarkRoot = std::make_shared<CBookmarkRootNode>();
    struct {
        TreeNodePtr node;
        int closedImage, closedMask, openImage, openMask;
        // Per kind: closed and open image and mask indices, whether renaming is allowed and
        // whether the node can collapse; -1 marks no image.
        bool canRename, collapsible;
    } cases[] = {
        {std::make_shared<CTreeNode>(), -1, -1, -1, -1, false, true},
        {std::make_shared<CContentRootNode>(), -1, -1, -1, -1, false, true},
        {std::make_shared<CTrashCanRootNode>(), -1, -1, -1, -1, false, true},
        {content, 0, 1, 2, 3, true, true},
        {top, 4, 5, 6, 7, true, true},
        {bookmark, 0, 1, 2, 3, true, true},
        {bookmarkRoot, 0, 1, 2, 3, false, false},
    };
    for (const auto& c : cases) {
        const TreeNodePtr& n = c.node;
        n->expanded = true;  // expanded without children is not open
        EXPECT_EQ(c.closedImage, n->GetImageIndex()) << typeid(*n).name();
        EXPECT_EQ(c.closedMask, n->GetMaskImageIndex()) << typeid(*n).name();
        // With a child and expanded set, the open indices are returned.
        n->AddChild(Node(L"child"));
        EXPECT_EQ(c.openImage, n->GetImageIndex()) << typeid(*n).name();
        EXPECT_EQ(c.openMask, n->GetMaskImageIndex()) << typeid(*n).name();
        n->expanded = false;
        EXPECT_EQ(c.closedImage, n->GetImageIndex()) << typeid(*n).name();
        EXPECT_EQ(c.canRename, n->CanRename()) << typeid(*n).name();
        EXPECT_EQ(c.collapsible, n->IsCollapsible()) << typeid(*n).name();
        EXPECT_TRUE(n->CanSelect());
        EXPECT_EQ(0, n->GetIndentOffset());
    }
    // The trash root has a fixed name; the bookmark root starts expanded with id 0, and a bookmark
    // keeps the id passed to its constructor.
    EXPECT_EQ(CString(L"TRASH CAN"), CTrashCanRootNode().GetName());
    EXPECT_TRUE(CBookmarkRootNode().expanded);
    EXPECT_EQ(0, CBookmarkRootNode().id);
    EXPECT_EQ(5, bookmark->id);
    EXPECT_EQ(0, bookmark->barItemIndex);
}

TEST(TreeNodeTest, CollectorsWalkInPreOrderBelowOtherKinds)
{
    auto root = std::make_shared<CContentRootNode>();
    auto top = std::make_shared<CContentTopNode>();
    auto sub = std::make_shared<CContentNode>();
    auto plain = Node(L"plain");
    auto deep = std::make_shared<CContentTopNode>();
    auto top2 = std::make_shared<CContentTopNode>();
    root->AddChild(top);
    top->AddChild(sub);
    root->AddChild(plain);
    plain->AddChild(deep);
    root->AddChild(top2);

    // Collectors walk in pre-order, include the start node when it matches, and pass through nodes
    // of other kinds, such as plain, to reach deep; top nodes also count as content nodes.
    EXPECT_EQ((std::vector<ContentNodePtr>{top, sub, deep, top2}), CollectContentNodes(root));
    EXPECT_EQ((std::vector<std::shared_ptr<CContentTopNode>>{top, deep, top2}), CollectContentTopNodes(root));
    EXPECT_EQ((std::vector<ContentNodePtr>{top, sub}), CollectContentNodes(top));
    // A content tree yields no bookmark nodes.
    EXPECT_TRUE(CollectBookmarkNodes(root).empty());

    auto bookmarkRoot = std::make_shared<CBookmarkRootNode>();
    auto folder = std::make_shared<CBookmarkNode>(1);
    bookmarkRoot->AddChild(folder);
    auto bookmarks = CollectBookmarkNodes(bookmarkRoot);
    ASSERT_EQ(2u, bookmarks.size());
    // The bookmark root itself is collected along with its child.
    EXPECT_EQ(bookmarkRoot, bookmarks[0]);
    EXPECT_EQ(folder, bookmarks[1]);
}
