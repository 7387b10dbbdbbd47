// Which items a folder reference stands for, the tree's counts, and the
// neighbour that next and previous step to, across folders where allowed.
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "FolderItemResolver.h"
#include "PlayNeighbour.h"
#include "QuindLane.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"

#include <gtest/gtest.h>

namespace {

// A bare list item with only its path set.
ListItemPtr NewItem(const CString& path)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    return item;
}

// Creates a node of the given kind, gives it a path and attaches it to parent. It returns the
// typed pointer so that cases can compare against it.
template <class Node>
std::shared_ptr<Node> Folder(const TreeNodePtr& parent, const CString& path)
{
    auto node = std::make_shared<Node>();
    node->SetPath(path);
    parent->AddChild(node);
    return node;
}

// MY CONTENTS: A (2 sounds) with sub-folder A1 (none), B (1 sound) with B1 (2
// sounds); bookmarks: the root (1 member) with X (1 member) and Y (none); the
// trash can with one entry; the store.
struct Library {
    Library()
    {
        a = Folder<CContentTopNode>(contentRoot, L"C:\\A");
        a1 = Folder<CContentNode>(a, L"C:\\A\\A1");
        b = Folder<CContentTopNode>(contentRoot, L"C:\\B");
        b1 = Folder<CContentNode>(b, L"C:\\B\\B1");
        // The keys are lowercased folder paths with a trailing backslash. A1 gets no key, which is
        // how an empty folder looks in the map.
        folders[L"c:\\a\\"] = {NewItem(L"C:\\A\\1.wav"), NewItem(L"C:\\A\\2.wav")};
        folders[L"c:\\b\\"] = {NewItem(L"C:\\B\\1.wav")};
        folders[L"c:\\b\\b1\\"] = {NewItem(L"C:\\B\\B1\\1.wav"), NewItem(L"C:\\B\\B1\\2.wav")};
        // The bookmark and search lists share item pointers with the folder map, so the expected
        // results compare by pointer identity.
        bookmarkRoot->members = {folders[L"c:\\b\\"][0]};
        x->members = {folders[L"c:\\a\\"][1]};
        bookmarkRoot->AddChild(x);
        bookmarkRoot->AddChild(y);
        trash.AddFile(L"t.wav", L"C:\\A\\t.wav", NewItem(L"t.wav"));
        searchResults = {folders[L"c:\\a\\"][0], folders[L"c:\\b\\b1\\"][1]};
    }

    CFolderItemResolver Resolver() const
    {
        return CFolderItemResolver(searchResults, folders, contentRoot, bookmarkRoot, trashCanRoot, trash);
    }

    FolderItemsInOrder InOrder() const
    {
        // Each call builds a fresh resolver over this Library's members and captures this, so the
        // Library must outlive the function returned.
        return [this](const TreeNodePtr& folder, ListItemVector& items) { return Resolver().Resolve(folder, items); };
    }

    TreeNodePtr contentRoot = std::make_shared<CContentRootNode>();
    std::shared_ptr<CContentTopNode> a, b;
    std::shared_ptr<CContentNode> a1, b1;
    std::shared_ptr<CBookmarkRootNode> bookmarkRoot = std::make_shared<CBookmarkRootNode>();
    std::shared_ptr<CBookmarkNode> x = std::make_shared<CBookmarkNode>(1);
    std::shared_ptr<CBookmarkNode> y = std::make_shared<CBookmarkNode>(2);
    TreeNodePtr trashCanRoot = std::make_shared<CTrashCanRootNode>();
    CQuindLane store;
    CTrashCan trash{L"C:\\Trashes"};
    FolderItemMap folders;
    ListItemVector searchResults;
};

} // namespace

TEST(FolderItemsTest, ReferencesResolveByTheKindOfTheirNode)
{
    Library lib;
    const CFolderItemResolver resolver = lib.Resolver();
    // An empty weak_ptr stands for the search results. Content folders resolve through the map,
    // bookmark nodes to their members and the trash root to the trash's root items. Store nodes do
    // not resolve.
    struct Case {
        std::weak_ptr<CTreeNode> folder;
        bool resolved;
        ListItemVector items;
    } cases[] = {
        {{}, true, lib.searchResults},
        {lib.a, true, lib.folders[L"c:\\a\\"]},
        {lib.a1, true, {}},
        {lib.contentRoot, true, {}},
        {lib.bookmarkRoot, true, lib.bookmarkRoot->members},
        {lib.x, true, lib.x->members},
        {lib.trashCanRoot, true, lib.trash.GetRootItems()},
        {lib.store.GetRoot(), false, {}},
        {lib.store.GetLink(0), false, {}},
    };
    // A lookup that inserted missing keys (as operator[] does) would grow the map when A1 or the
    // root is resolved.
    const size_t mapSize = lib.folders.size();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The list starts with a stale item, so each case shows that Resolve replaces the list
        // rather than appending to it, even when it returns false.
        ListItemVector items{NewItem(L"C:\\stale.wav")};
        EXPECT_EQ(cases[i].resolved, resolver.Resolve(cases[i].folder, items)) << "case " << i;
        EXPECT_EQ(cases[i].items, items) << "case " << i;
    }
    // Looking up a folder the map does not know leaves the map as it was.
    EXPECT_EQ(mapSize, lib.folders.size());

    // gone expires when removed leaves the scope, which makes it different from an empty weak_ptr.
    // It fails to resolve, and IsNoFolder is true only for the empty one.
    std::weak_ptr<CTreeNode> gone;
    {
        auto removed = std::make_shared<CContentNode>();
        gone = removed;
    }
    ListItemVector items;
    EXPECT_FALSE(resolver.Resolve(gone, items));
    EXPECT_TRUE(IsNoFolder(std::weak_ptr<CTreeNode>()));
    EXPECT_FALSE(IsNoFolder(gone));
}

TEST(FolderItemsTest, CountsDirectAndWholeSubtree)
{
    Library lib;
    const CFolderItemResolver resolver = lib.Resolver();
    struct Case {
        TreeNodePtr node;
        int direct, all;
        bool hasCount;
    } cases[] = {
        {lib.a, 2, 2, true},  {lib.b, 1, 3, true},          {lib.a1, 0, 0, true},
        {lib.contentRoot, 0, 5, false}, // the root has no count of its own, its folders do
        {lib.bookmarkRoot, 1, 2, true}, {lib.trashCanRoot, 1, 1, true}, {lib.store.GetRoot(), 0, 0, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        bool hasCount = false;
        EXPECT_EQ(cases[i].direct, resolver.CountNodeItems(cases[i].node, false, hasCount)) << "case " << i;
        EXPECT_EQ(cases[i].hasCount, hasCount) << "case " << i;
        bool hasAll = false;
        EXPECT_EQ(cases[i].all, resolver.CountNodeItems(cases[i].node, true, hasAll)) << "case " << i;
    }
    bool hasCount = false;
    // With B1's key removed, B1 counts 0, and the map size staying at 2 shows the count did not
    // put the key back.
    lib.folders.erase(L"c:\\b\\b1\\");
    EXPECT_EQ(0, resolver.CountNodeItems(lib.b1, false, hasCount));
    EXPECT_EQ(2u, lib.folders.size());
}

TEST(PlayNeighbourTest, StepsInsideAndAcrossFolders)
{
    Library lib;
    // The rows of a folder as the resolver gives them; a null folder gives the search results.
    auto items = [&](const TreeNodePtr& folder) {
        ListItemVector found;
        lib.Resolver().Resolve(folder, found);
        return found;
    };
    struct Case {
        const char* name;
        TreeNodePtr folder;
        int index;
        bool next;
        bool found;
        TreeNodePtr targetFolder;
        ListItemPtr targetItem;
    } cases[] = {
        {"next inside", lib.a, 0, true, true, lib.a, lib.folders[L"c:\\a\\"][1]},
        {"previous inside", lib.a, 1, false, true, lib.a, lib.folders[L"c:\\a\\"][0]},
        // The next node of A is its empty sub-folder A1: no skipping beyond it.
        {"next onto an empty folder", lib.a, 1, true, false, nullptr, nullptr},
        {"previous from A1 has no row to start from", lib.a1, 0, false, false, nullptr, nullptr},
        {"next from B into its sub-folder", lib.b, 0, true, true, lib.b1, lib.folders[L"c:\\b\\b1\\"][0]},
        {"previous from B1 back to B", lib.b1, 0, false, true, lib.b, lib.folders[L"c:\\b\\"][0]},
        {"previous from B to the last row of A1 fails", lib.b, 0, false, false, nullptr, nullptr},
        {"next from the last folder", lib.b1, 1, true, false, nullptr, nullptr},
        {"previous from A reaches the root, not a folder", lib.a, 0, false, false, nullptr, nullptr},
        {"bookmark root into X", lib.bookmarkRoot, 0, true, true, lib.x, lib.x->members[0]},
        {"X into the empty Y", lib.x, 0, true, false, nullptr, nullptr},
        {"X back to the root", lib.x, 0, false, true, lib.bookmarkRoot, lib.bookmarkRoot->members[0]},
        {"trash: no crossing", lib.trashCanRoot, 0, true, false, nullptr, nullptr},
        {"search: next", nullptr, 0, true, true, nullptr, lib.searchResults[1]},
        {"search: past the last", nullptr, 1, true, false, nullptr, nullptr},
        {"store: nothing", lib.store.GetRoot(), 0, true, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CPlayTarget target;
        // The rows of the current folder, where c.index is the row being played.
        const ListItemVector from = items(c.folder);
        ASSERT_EQ(c.found, FindPlayTarget(c.folder, from, c.index, c.next, lib.trashCanRoot, lib.InOrder(), target))
            << c.name;
        if (!c.found) continue;
        EXPECT_EQ(c.targetFolder, target.folder) << c.name;
        EXPECT_EQ(c.targetItem, target.item) << c.name;
        // The play list that comes with the target must be the whole row list of the target's
        // folder.
        EXPECT_EQ(items(c.targetFolder), PlayListOf(target, from)) << c.name;
    }
}
