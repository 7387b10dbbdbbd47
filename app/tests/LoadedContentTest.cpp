/*
 * Checks how loaded sound rows are sorted and how a selected folder is found in the content tree.
 * The first two tests pass rows built by the local Sound helper through SortLoadedItems. They
 * expect rows with relative paths in trashed, and the rest grouped in folderItems under their
 * folder path, lower-cased and ending in a backslash, and indexed by id in byId. The last test
 * builds a tree where one folder is registered twice. It expects FindSelectedFolder to ignore case
 * and a trailing backslash, and to prefer the registered folder added first.
 */
#include "CStringPrint.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "LoadedContent.h"

#include <gtest/gtest.h>

namespace {

// Sets only the database id and the path, which is all the sorting below reads in these tests.
ListItemPtr Sound(int64_t id, const wchar_t* path)
{
    auto item = std::make_shared<CListItem>();
    item->databaseId = id;
    item->SetPath(path);
    return item;
}

TEST(LoadedContentTest, TrashedSoundsStayOutOfBothMaps)
{
    ListItemVector items = {Sound(1, L"D:\\Sounds\\Kick.wav"), Sound(2, L"Pack\\Snare.wav"),
                            Sound(3, L"d:\\sounds\\Hat.wav"), Sound(4, L"Loop.wav"), Sound(5, L"D:\\Sounds\\Sub\\Pad.wav")};
    // Ids 2 and 4 have no drive in their paths, so they are expected in trashed, in input order.
    // The other three rows are grouped by folder.
    CLoadedItems loaded = SortLoadedItems(items);
    ASSERT_EQ(2u, loaded.trashed.size());
    EXPECT_EQ(2, loaded.trashed[0]->databaseId);
    EXPECT_EQ(4, loaded.trashed[1]->databaseId);
    ASSERT_EQ(2u, loaded.folderItems.size());
    // Kick.wav and Hat.wav differ in case but share the key "d:\sounds\", so both land in one list
    // in input order.
    const ListItemVector& sounds = loaded.folderItems[L"d:\\sounds\\"];
    ASSERT_EQ(2u, sounds.size());
    EXPECT_EQ(1, sounds[0]->databaseId);
    EXPECT_EQ(3, sounds[1]->databaseId);
    // Pad.wav sits one level deeper and gets its own key; parent folders do not collect sounds of
    // their subfolders.
    EXPECT_EQ(1u, loaded.folderItems[L"d:\\sounds\\sub\\"].size());
    // byId holds only the three rows that were not trashed.
    EXPECT_EQ(3u, loaded.byId.size());
    EXPECT_EQ(0u, loaded.byId.count(2));
    EXPECT_EQ(0u, loaded.byId.count(4));
}

TEST(LoadedContentTest, RowsOfFoldersInTurnGoToTheirOwnFolders)
{
    // Rows of a folder that come back after rows of another folder, in
    // another letter case too, join the folder's first rows in row order.
    ListItemVector items = {Sound(1, L"D:\\A\\1.wav"), Sound(2, L"D:\\B\\2.wav"), Sound(3, L"D:\\a\\3.wav"),
                            Sound(4, L"D:\\B\\4.wav"), Sound(5, L"D:\\A\\5.wav")};
    // Row order 1 2 3 4 5 alternates A, B, a, B, A. The expected lists are 1 3 5 and 2 4: a folder
    // that reappears joins its earlier rows rather than starting a second group.
    CLoadedItems loaded = SortLoadedItems(items);
    ASSERT_EQ(2u, loaded.folderItems.size());
    const ListItemVector& a = loaded.folderItems[L"d:\\a\\"];
    ASSERT_EQ(3u, a.size());
    EXPECT_EQ(1, a[0]->databaseId);
    EXPECT_EQ(3, a[1]->databaseId);
    EXPECT_EQ(5, a[2]->databaseId);
    const ListItemVector& b = loaded.folderItems[L"d:\\b\\"];
    ASSERT_EQ(2u, b.size());
    EXPECT_EQ(2, b[0]->databaseId);
    EXPECT_EQ(4, b[1]->databaseId);
    EXPECT_EQ(5u, loaded.byId.size());
}

TEST(LoadedContentTest, SelectedFolderUnderTheFirstRegisteredFolderHoldingIt)
{
    // D:\Sounds is registered, and inside it D:\Sounds\Drums again, listed first.
    auto root = std::make_shared<CContentRootNode>();
    // inner is registered as its own top node with a Kicks child, and is added to root before
    // outer.
    auto inner = std::make_shared<CContentTopNode>();
    inner->SetPath(L"D:\\Sounds\\Drums");
    auto innerKicks = std::make_shared<CContentNode>();
    innerKicks->SetPath(L"D:\\Sounds\\Drums\\Kicks");
    inner->AddChild(innerKicks);
    auto outer = std::make_shared<CContentTopNode>();
    outer->SetPath(L"D:\\Sounds");
    auto outerDrums = std::make_shared<CContentNode>();
    outerDrums->SetPath(L"D:\\Sounds\\Drums");
    auto outerKicks = std::make_shared<CContentNode>();
    outerKicks->SetPath(L"D:\\Sounds\\Drums\\Kicks");
    outerDrums->AddChild(outerKicks);
    outer->AddChild(outerDrums);
    root->AddChild(inner);
    root->AddChild(outer);

    // outer also holds a Kicks node with the same path, but the match comes from inner, the first
    // registered folder holding it.
    EXPECT_EQ(innerKicks, FindSelectedFolder(root, L"d:\\sounds\\drums\\kicks\\"));
    // Drums exists both as the top node inner and as a child of outer; the top node added first
    // wins.
    EXPECT_EQ(inner, FindSelectedFolder(root, L"D:\\Sounds\\Drums"));
    EXPECT_EQ(outer, FindSelectedFolder(root, L"D:\\Sounds"));
    // A path outside every registered folder, and an empty path, both give nullptr.
    EXPECT_EQ(nullptr, FindSelectedFolder(root, L"D:\\Other"));
    EXPECT_EQ(nullptr, FindSelectedFolder(root, L""));
}

} // namespace
