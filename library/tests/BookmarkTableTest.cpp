/*
 * Tests the bookmark table's row operations and RemoveBookmarkContents against the fixture
 * database, including a delete that a trigger refuses.
 */
#include "BookmarkTable.h"
#include "CStringPrint.h"
#include "DataBaseFixture.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int64_t>;

class BookmarkTableTest : public DataBaseFixture {
protected:
    // Each pair is (folder id, content id), inserted through one prepared statement.
    void InsertRows(std::vector<std::pair<int, int64_t>> rows)
    {
        zel::CError errors;
        auto insert = CDataBase::PrepareBookmarkInsert(db, errors);
        ASSERT_TRUE(insert) << errors.GetText();
        for (const auto& row : rows) ASSERT_TRUE(InsertBookmarkRow(*insert, row.first, row.second, db, errors));
    }

    Ids Select(int folderId)
    {
        Ids ids;
        zel::CError errors;
        EXPECT_TRUE(db.SelectBookmarks(folderId, ids, errors)) << errors.GetText();
        return ids;
    }

    static ListItemPtr Item(int64_t id)
    {
        auto item = std::make_shared<CListItem>();
        item->databaseId = id;
        return item;
    }
};

TEST_F(BookmarkTableTest, InsertSelectAndDelete)
{
    // Rows come back per folder in insertion order: folder 7 gives 12 then 5, and the unused
    // folder 3 gives nothing.
    InsertRows({{7, 12}, {7, 5}, {8, 5}, {8, 9}});
    EXPECT_EQ((Ids{12, 5}), Select(7));
    EXPECT_EQ(Ids{}, Select(3));
    zel::CError errors;
    // Deleting content 12 from folder 7 leaves folder 8 alone.
    ASSERT_TRUE(CDataBase::DeleteBookmarkContents(db, {12}, 7, errors));
    EXPECT_EQ((Ids{5}), Select(7));
    EXPECT_EQ((Ids{5, 9}), Select(8));
    // Deleting by content removes content 5 from every folder.
    ASSERT_TRUE(CDataBase::DeleteBookmarksOfContents(db, {5}, errors));
    EXPECT_EQ(Ids{}, Select(7));
    EXPECT_EQ((Ids{9}), Select(8));
    ASSERT_TRUE(db.DeleteFolderBookmarks(8, errors));
    EXPECT_EQ(Ids{}, Select(8));
    // An empty id set succeeds.
    EXPECT_TRUE(CDataBase::DeleteBookmarksOfContents(db, {}, errors));
}

TEST_F(BookmarkTableTest, RemoveContentsFromEveryFolder)
{
    InsertRows({{0, 1}, {1, 5}, {1, 6}, {2, 5}});
    auto root = std::make_shared<CBookmarkRootNode>();
    auto a = std::make_shared<CBookmarkNode>(1);
    auto b = std::make_shared<CBookmarkNode>(2);
    root->AddChild(a);
    a->AddChild(b);
    // Folder id 0 is the root. Content 5 sits in folders 1 and 2, so removing it must change a and
    // b but not root.
    root->members = {Item(1)};
    a->members = {Item(5), Item(6)};
    b->members = {Item(5)};

    std::set<std::shared_ptr<CBookmarkNode>> changed;
    zel::CError errors;
    // An id that no folder holds changes nothing.
    ASSERT_TRUE(RemoveBookmarkContents(changed, {99}, root, db, errors));
    EXPECT_TRUE(changed.empty());

    ASSERT_TRUE(RemoveBookmarkContents(changed, {5}, root, db, errors));
    EXPECT_EQ((std::set<std::shared_ptr<CBookmarkNode>>{a, b}), changed);
    ASSERT_EQ(1u, a->members.size());
    EXPECT_EQ(6, a->members[0]->databaseId);
    EXPECT_TRUE(b->members.empty());
    EXPECT_EQ((Ids{6}), Select(1));
    EXPECT_EQ(Ids{}, Select(2));
}

TEST_F(BookmarkTableTest, FailedDeleteLeavesTheMembersAndReportsIt)
{
    InsertRows({{1, 5}});
    // The trigger makes every delete on T_BOOKMARK fail with 'refused'.
    Exec("CREATE TRIGGER refuse BEFORE DELETE ON T_BOOKMARK BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto root = std::make_shared<CBookmarkRootNode>();
    auto a = std::make_shared<CBookmarkNode>(1);
    root->AddChild(a);
    a->members = {Item(5)};
    std::set<std::shared_ptr<CBookmarkNode>> changed;
    zel::CError errors;
    // The error lists the step's message and then SQLite's. The members and the changed set stay
    // as they were.
    EXPECT_FALSE(RemoveBookmarkContents(changed, {5}, root, db, errors));
    EXPECT_EQ((std::vector<CString>{L"Failed to delete record.", L"refused"}), ErrorLines(errors));
    EXPECT_EQ(1u, a->members.size());
    EXPECT_TRUE(changed.empty());
}

} // namespace
