/*
 * Tests loading and saving the bookmark folder tree as the "Bookmark" document. It covers a round
 * trip with members, the repair of bad elements, an absent document, bar item numbering, new
 * folder ids and a save that fails midway. Describe turns a tree into lines, so trees are compared
 * field by field in pre-order.
 */
#include "BookmarkBarItems.h"
#include "BookmarkTable.h"
#include "BookmarkTreeDocument.h"
#include "ComApartment.h"
#include "CStringPrint.h"
#include "DataBaseFixture.h"
#include "NodeCollectors.h"
#include "TextTable.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<CString>;

// Every folder gets the same time and an optional bar index; 0 keeps it off the bar, as the bar
// item test shows.
std::shared_ptr<CBookmarkNode> Folder(const TreeNodePtr& parent, int id, const wchar_t* name, int bar = 0)
{
    auto node = std::make_shared<CBookmarkNode>(id);
    node->SetName(name);
    node->time = L"2012-02-01 10:00:00";
    node->barItemIndex = bar;
    parent->AddChild(node);
    return node;
}

// Every folder in pre-order as "id|name|time|bar|icon".
Lines Describe(const TreeNodePtr& root)
{
    Lines lines;
    for (const auto& node : CollectBookmarkNodes(root)) {
        CString line;
        line.Format(L"%d|%s|%s|%d|%s", node->id, node->GetName().GetString(), node->time.GetString(),
                    node->barItemIndex, node->GetIconFile().GetString());
        lines.push_back(line);
    }
    return lines;
}

class BookmarkTreeDocumentTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        // The expected texts below, such as "NO NAME" and "New folder", are the English ones.
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
    }

    // Fails the test when loading reports false. items maps content ids to the list items that
    // folders may hold.
    std::shared_ptr<CBookmarkRootNode> Load(const ItemIdMap& items = {})
    {
        std::shared_ptr<CBookmarkRootNode> root;
        zel::CError errors;
        EXPECT_TRUE(LoadBookmarkTree(root, errors, db, items)) << errors.GetText();
        return root;
    }

    std::shared_ptr<CBookmarkRootNode> FromText(const wchar_t* xml)
    {
        zel::CError errors;
        // Stores raw text as the "Bookmark" document, so malformed elements can be fed to the
        // loader.
        EXPECT_TRUE(WriteXmlToDb(L"Bookmark", xml, db, errors));
        return Load();
    }

    ComApartment com;
};

TEST_F(BookmarkTreeDocumentTest, SavedTreeLoadsBackEqualWithMembers)
{
    auto root = std::make_shared<CBookmarkRootNode>();
    root->time = L"2012-01-01 09:00:00";
    root->SetName(L"BOOKMARK");
    auto drums = Folder(root, 1, L"Drums", 4);
    // An apostrophe, non-ASCII text and an icon path check that these values survive the XML round
    // trip.
    Folder(drums, 3, L"it's 日本語", 0)->SetIconFile(L"C:\\icons\\a.ico");
    Folder(root, 2, L"Pads", 9);
    zel::CError errors;
    // Saving renumbers the bar indices from 1: Drums had 4 and now reads 1.
    ASSERT_TRUE(SaveBookmarkTree(errors, db, root, 1)) << errors.GetText();
    EXPECT_EQ(1, drums->barItemIndex);

    ItemIdMap items;
    for (int64_t id : {5, 6, 7}) {
        items[id] = std::make_shared<CListItem>();
        items[id]->databaseId = id;
    }
    auto insert = CDataBase::PrepareBookmarkInsert(db, errors);
    // Rows are (folder, content). Content 99 is not in items and folder 42 does not exist, so both
    // of those rows are ignored; folder 3 keeps row order, 7 then 5.
    for (auto row : std::vector<std::pair<int, int64_t>>{{3, 7}, {0, 6}, {3, 99}, {3, 5}, {42, 5}})
        ASSERT_TRUE(InsertBookmarkRow(*insert, row.first, row.second, db, errors));

    auto loaded = Load(items);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Describe(root), Describe(loaded));
    EXPECT_EQ(CString(L"BOOKMARK"), loaded->GetName());
    EXPECT_TRUE(loaded->expanded);
    // In pre-order the list is the root (id 0), Drums, folder 3 and Pads; the root's row gives it
    // content 6.
    auto folders = CollectBookmarkNodes(loaded);
    ASSERT_EQ(4u, folders.size());
    EXPECT_EQ((ListItemVector{items[6]}), folders[0]->members);
    EXPECT_EQ((ListItemVector{items[7], items[5]}), folders[2]->members);
}

TEST_F(BookmarkTreeDocumentTest, UnusableElementsAreDroppedWithTheirSubtrees)
{
    // Dropped are the second id 2 with its child 9, the ids 0, -3, missing and non-numeric, and id
    // 4 without a time attribute. The empty name becomes NO NAME and the invalid time becomes
    // empty.
    auto root = FromText(
        L"<doc><bookmarks time='2012-01-01 00:00:00'>"
        L"<bookmark id='2' name='' time='2012-13-01 10:00:00' bar_item_index='5'>"
        L"<bookmark id='2' name='dup' time=''><bookmark id='9' name='below dup' time=''/></bookmark></bookmark>"
        L"<bookmark id='0' name='zero' time=''/><bookmark id='-3' name='neg' time=''/>"
        L"<bookmark name='no id' time=''/><bookmark id='x' name='bad id' time=''/>"
        L"<bookmark id='4' name='no time'/>"
        L"<bookmark id='5' name='b' time='' bar_item_index='2'/>"
        L"<bookmark id='6' name='a' time='' bar_item_index='2'/>"
        L"</bookmarks></doc>");
    // Kept folders are sorted by folded name: a, b, NO NAME. Their bar indices 5, 2, 2 come back
    // as 3, 1, 2: renumbered from 1 by old value, with the tie kept in document order (b before
    // a).
    ASSERT_TRUE(root);
    EXPECT_EQ((Lines{L"0|BOOKMARK|2012-01-01 00:00:00|0|", L"6|a||2|", L"5|b||1|", L"2|NO NAME||3|"}),
              Describe(root));

    zel::CError errors;
    // Converted directly, the root keeps no name and no time, and the first id 0 folder stays;
    // only its repeat is dropped.
    auto converted = BookmarkTreeFromXml(zel::LoadXmlString(L"<doc><bookmarks><bookmark id='0' name='old' time=''/>"
                                                            L"<bookmark id='0' name='again' time=''/></bookmarks></doc>",
                                                            errors),
                                         errors);
    ASSERT_TRUE(converted);
    EXPECT_EQ((Lines{L"0|||0|", L"0|old||0|"}), Describe(converted));
}

TEST_F(BookmarkTreeDocumentTest, MissingDocumentLoadsEmptyNamedRoot)
{
    // With no stored row the result is an empty, expanded root named BOOKMARK.
    auto root = Load();
    ASSERT_TRUE(root);
    EXPECT_EQ(0, root->GetChildCount());
    EXPECT_EQ(CString(L"BOOKMARK"), root->GetName());
    EXPECT_TRUE(root->expanded);
}

TEST_F(BookmarkTreeDocumentTest, BarItemsOrderAndNextIndex)
{
    auto root = std::make_shared<CBookmarkRootNode>();
    // The next bar index is one above the highest: 1 for none, 5 after 1 and 4. Folder c, with 0,
    // is not a bar item.
    EXPECT_EQ(1, NextBarItemIndex(root));
    auto a = Folder(root, 1, L"a", 1);
    auto b = Folder(root, 2, L"b", 4);
    EXPECT_EQ(5, NextBarItemIndex(root));
    Folder(root, 4, L"c");
    BookmarkNodeVector items;
    GetBookmarkBarItems(root, items);
    EXPECT_EQ((BookmarkNodeVector{a, b}), items);

    std::shared_ptr<CBookmarkNode> node;
    zel::CError errors;
    // The new id is the smallest unused one: ids 1, 2 and 4 are taken, so it is 3, and on an empty
    // root it is 1. The node is not attached.
    ASSERT_TRUE(CreateBookmarkNode(node, root, errors));
    EXPECT_EQ(3, node->id);
    EXPECT_EQ(CString(L"New folder"), node->GetName());
    EXPECT_FALSE(node->GetParent());
    ASSERT_TRUE(CreateBookmarkNode(node, std::make_shared<CBookmarkRootNode>(), errors));
    EXPECT_EQ(1, node->id);
}

TEST_F(BookmarkTreeDocumentTest, NewFolderSaveDropsStaleRowsOfItsId)
{
    auto root = std::make_shared<CBookmarkRootNode>();
    Folder(root, 1, L"a");
    zel::CError errors;
    auto insert = CDataBase::PrepareBookmarkInsert(db, errors);
    // These rows are stale: folder 2 holds content 5 though no folder 2 exists yet, and folder 1
    // holds content 6.
    ASSERT_TRUE(InsertBookmarkRow(*insert, 2, 5, db, errors));
    ASSERT_TRUE(InsertBookmarkRow(*insert, 1, 6, db, errors));
    std::shared_ptr<CBookmarkNode> node;
    // The new folder gets id 2, so saving it inside the caller's transaction deletes folder 2's
    // rows and leaves only folder 1's.
    ASSERT_TRUE(CreateBookmarkNode(node, root, errors));
    root->AddChild(node);
    ASSERT_TRUE(db.BeginTransaction(errors));
    ASSERT_TRUE(SaveNewBookmarkFolder(errors, db, root, node)) << errors.GetText();
    ASSERT_TRUE(db.CommitTransaction(errors));
    EXPECT_EQ((Lines{L"1"}), Column(L"SELECT FOLDER_ID FROM T_BOOKMARK"));
    // The loaded tree holds the root, a and the new folder.
    EXPECT_EQ(3u, Describe(Load()).size());
}

TEST_F(BookmarkTreeDocumentTest, FailureMidSaveLeavesTheStoredTreeUnchanged)
{
    auto root = std::make_shared<CBookmarkRootNode>();
    Folder(root, 1, L"a");
    zel::CError errors;
    ASSERT_TRUE(SaveBookmarkTree(errors, db, root, 1));
    Lines before = Column(L"SELECT XML FROM T_XML");
    // The trigger fails every update of T_XML; the second save needs one, since the row already
    // exists.
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    Folder(root, 2, L"b");
    EXPECT_FALSE(SaveBookmarkTree(errors, db, root, 1));
    // The messages run from the outermost step down to SQLite's own text.
    EXPECT_EQ((Lines{L"Failed to update database.", L"Error while writing XML to DB.", L"disk full"}),
              ErrorLines(errors));
    // The stored XML is unchanged and still loads as root and a only.
    EXPECT_EQ(before, Column(L"SELECT XML FROM T_XML"));
    EXPECT_EQ(2u, Describe(Load()).size());
}

} // namespace
