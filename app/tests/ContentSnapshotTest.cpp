/*
 * Builds small content trees, folder item maps and bookmark folders by hand to check two pieces. A
 * CContentSnapshot taken before a move-like change must put back the tree's shape, the node
 * parents, the item paths, the map and the bookmark members on Restore. LeaveOutTrash must drop
 * the trash folder's nodes and sounds from a registered root. Shape prints a tree as one string,
 * so a whole structure compares in one expectation.
 */
#include "ContentSnapshot.h"
#include "TrashExclusion.h"

#include "ContentRootNode.h"
#include "NodeCollectors.h"
#include "Path.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

namespace {

ContentNodePtr Folder(const TreeNodePtr& parent, const CString& path, bool top = false)
{
    ContentNodePtr node = top ? std::make_shared<CContentTopNode>() : std::make_shared<CContentNode>();
    node->SetPath(path);
    node->SetName(zel::ExtractFileName(path));
    // A null parent leaves the node standing alone, as the root of its own tree.
    if (parent) parent->AddChild(node);
    return node;
}

ListItemPtr Item(FolderItemMap& map, const CString& path)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    // Filed under the key of its containing folder: "C:\A\Drums\kick.wav" goes under the key the
    // test later finds as "c:\a\drums\".
    map[zel::MakeFolderKey(zel::ExtractFilePath(path))].push_back(item);
    return item;
}

// Every node as "name=path" in pre-order, with its depth.
CString Shape(const TreeNodePtr& root)
{
    CString shape;
    for (const ContentNodePtr& node : CollectContentNodes(root)) {
        int depth = 0;
        for (TreeNodePtr up = node->GetParent(); up; up = up->GetParent()) ++depth;
        shape.AppendFormat(L"%d:%s=%s;", depth, node->GetName().GetString(), node->GetPath().GetString());
    }
    return shape;
}

TEST(ContentSnapshot, PutsBackTreePathsItemsMapAndBookmarks)
{
    auto root = std::make_shared<CContentRootNode>();
    ContentNodePtr a = Folder(root, L"C:\\A", true);
    ContentNodePtr drums = Folder(a, L"C:\\A\\Drums");
    ContentNodePtr b = Folder(root, L"C:\\B", true);
    FolderItemMap map;
    ListItemPtr kick = Item(map, L"C:\\A\\Drums\\kick.wav");
    auto bookmarks = std::make_shared<CBookmarkRootNode>();
    auto favourites = std::make_shared<CBookmarkNode>(1);
    bookmarks->AddChild(favourites);
    favourites->members = {kick};

    const CString before = Shape(root);
    CContentSnapshot snapshot(root, map, bookmarks);

    // What a move does: a clone under B, the old node gone, paths rewritten.
    ContentNodePtr clone = drums->Clone();
    clone->SetPath(L"C:\\B\\Drums");
    b->AddChild(clone);
    drums->RemoveFromParent();
    a->SetName(L"Renamed");
    kick->SetPath(L"C:\\B\\Drums\\kick.wav");
    FolderItemMap changed;
    changed[L"c:\\b\\drums\\"].push_back(kick);
    map = changed;
    favourites->members.clear();

    // Restore is handed the map and rewrites its contents, which is why the old key is back and
    // the new one gone.
    snapshot.Restore(map);
    EXPECT_EQ(before, Shape(root));
    EXPECT_EQ(a, drums->GetParent());
    EXPECT_FALSE(clone->GetParent());
    EXPECT_EQ(CString(L"C:\\A\\Drums\\kick.wav"), kick->GetPath());
    ASSERT_EQ(1u, map.count(L"c:\\a\\drums\\"));
    EXPECT_EQ(0u, map.count(L"c:\\b\\drums\\"));
    EXPECT_EQ(ListItemVector{kick}, favourites->members);
}

TEST(TrashExclusion, LeavesOutTheTrashFolderOfARegisteredRoot)
{
    auto top = Folder(nullptr, L"D:\\", true);
    Folder(top, L"D:\\Drums");
    ContentNodePtr trash = Folder(top, L"D:\\Korvid\\Trashes");
    Folder(trash, L"D:\\Korvid\\Trashes\\old");
    Folder(top, L"D:\\Korvid\\Trashes2");
    ListItemMap items;
    for (const wchar_t* path : {L"d:\\drums\\kick.wav", L"d:\\korvid\\trashes\\kick.wav",
                                L"d:\\korvid\\trashes\\old\\s.wav", L"d:\\korvid\\trashes2\\keep.wav"})
        items[path] = std::make_shared<CListItem>();

    // Only the exact trash folder and what lies below it go. Trashes2 shares the prefix yet stays,
    // as do its node and keep.wav.
    LeaveOutTrash(top, items, L"D:\\Korvid\\Trashes");
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(1u, items.count(L"d:\\drums\\kick.wav"));
    EXPECT_EQ(1u, items.count(L"d:\\korvid\\trashes2\\keep.wav"));
    EXPECT_EQ(CString(L"0:=D:;1:Drums=D:\\Drums;1:Trashes2=D:\\Korvid\\Trashes2;"), Shape(top));
}

} // namespace
