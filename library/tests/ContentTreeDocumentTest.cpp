/*
 * Tests the XML document that holds the content folder tree in T_XML under the name "Content":
 * saving, loading back, repairing or skipping bad attributes, and handling a missing or unreadable
 * document. The failure-mid-save test also checks that a write failing inside a guarded
 * transaction leaves both the stored tree and any new content row unchanged. `Load` calls
 * `LoadContentTree`, which also fills a vector of content rows, and `FromText` stores raw XML and
 * then loads it.
 */
#include "ComApartment.h"
#include "ContentNode.h"
#include "CStringPrint.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "DataBaseFixture.h"
#include "Path.h"
#include "TextTable.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<CString>;

// A top folder carries a full path plus time and kind; those last two are checked by `Describe`.
std::shared_ptr<CContentTopNode> Top(const wchar_t* path, const wchar_t* name)
{
    auto node = std::make_shared<CContentTopNode>();
    node->SetPath(path);
    node->SetName(name);
    node->SetTime(L"2012-02-01 10:00:00");
    node->SetKind(L"10");
    return node;
}

// The child's path is the parent's path joined with the name.
ContentNodePtr Sub(const ContentNodePtr& parent, const wchar_t* name)
{
    auto node = std::make_shared<CContentNode>();
    node->SetPath(zel::Combine(parent->GetPath(), name));
    node->SetName(name);
    parent->AddChild(node);
    return node;
}

// Every folder in pre-order as "path|name|time|kind".
Lines Describe(const TreeNodePtr& root)
{
    Lines lines;
    // Starts at the root's next node, so the root itself never appears in the list.
    for (TreeNodePtr node = root->GetNext(); node; node = node->GetNext()) {
        auto content = std::dynamic_pointer_cast<CContentNode>(node);
        lines.push_back(content->GetPath() + L"|" + content->GetName() + L"|" + content->GetTime() + L"|" +
                        content->GetKind());
    }
    return lines;
}

class ContentTreeDocumentTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        // English texts, so error lines can be compared to English strings.
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
    }

    std::shared_ptr<CContentRootNode> Load(ListItemVector* items = nullptr)
    {
        std::shared_ptr<CContentRootNode> root;
        ListItemVector rows;
        zel::CError errors;
        // Without a caller's vector, the rows go into a local one and are dropped.
        EXPECT_TRUE(LoadContentTree(db, errors, root, items ? *items : rows)) << errors.GetText();
        return root;
    }

    std::shared_ptr<CContentRootNode> FromText(const wchar_t* xml)
    {
        zel::CError errors;
        EXPECT_TRUE(WriteXmlToDb(L"Content", xml, db, errors));
        return Load();
    }

    ComApartment com;
};

TEST_F(ContentTreeDocumentTest, SavedTreeLoadsBackEqual)
{
    auto root = std::make_shared<CContentRootNode>();
    root->AddChild(Top(L"E:\\Loops", L"Loops"));
    auto pack = Top(L"D:\\Sounds\\Pack", L"Pack");
    root->AddChild(pack);
    Sub(Sub(pack, L"Drums"), L"it's 日本語");
    zel::CError errors;
    ASSERT_TRUE(SaveContentTree(errors, db, root, 1)) << errors.GetText();
    // A second save must leave one "Content" row, not add another.
    ASSERT_TRUE(SaveContentTree(errors, db, root, 1)) << errors.GetText();
    EXPECT_EQ((Lines{L"Content"}), Column(L"SELECT NAME FROM T_XML"));
    CString xml = Column(L"SELECT XML FROM T_XML")[0];
    // A sub-folder's path is stored relative to its parent, as just "Drums".
    EXPECT_GT(xml.Find(L"path=\"Drums\""), 0);
    // Only one `<contents` element is written.
    EXPECT_EQ(-1, xml.Find(L"<contents", xml.Find(L"<contents") + 1));

    auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Describe(root), Describe(loaded));
    EXPECT_TRUE(std::dynamic_pointer_cast<CContentTopNode>(loaded->GetChild(0)));
}

TEST_F(ContentTreeDocumentTest, BadOrMissingAttributesAreRepairedOrSkipped)
{
    // Each entry exercises one repair: month 13 clears the time, while 2012-02-31 is kept as
    // written. An entry without a path is skipped together with its child. An empty name becomes
    // the last path part, `sho_kbn` becomes the kind, and an empty path drops the entry. The D:
    // folder loads before the E: folder although it was written second.
    auto root = FromText(
        L"<doc><contents>"
        L"<content path='E:\\Zed' name='zed' time='2012-13-01 10:00:00' id='3'>"
        L"<content name='no path'><content path='Deeper' name='x'/></content>"
        L"<content path='Kept' name='' time='2012-02-31 10:00:00'/></content>"
        L"<content path='D:\\Sounds\\Pack' name='' sho_kbn='21'/>"
        L"<content path='' name='dropped'/>"
        L"</contents></doc>");
    ASSERT_TRUE(root);
    EXPECT_EQ((Lines{L"D:\\Sounds\\Pack|Pack||21", L"E:\\Zed|zed||", L"E:\\Zed\\Kept|Kept|2012-02-31 10:00:00|"}),
              Describe(root));
    // A top folder with no id attribute gets -1, while id='3' is kept.
    EXPECT_EQ(-1, std::dynamic_pointer_cast<CContentTopNode>(root->GetChild(0))->id);
    EXPECT_EQ(3, std::dynamic_pointer_cast<CContentTopNode>(root->GetChild(1))->id);
    CString xml;
    zel::CError errors;
    ASSERT_TRUE(ContentTreeToXml(xml, errors, root));
    // Ids are not written back into the XML.
    EXPECT_EQ(-1, xml.Find(L"id="));
}

TEST_F(ContentTreeDocumentTest, MissingDocumentLoadsEmptyRootAndEveryRow)
{
    zel::CError errors;
    auto insert = CDataBase::PrepareContentInsert(db, errors);
    auto item = std::make_shared<CListItem>();
    item->SetPath(L"D:\\a.wav");
    ASSERT_TRUE(InsertContentItem(nullptr, errors, db, item, *insert));
    ListItemVector items;
    auto root = Load(&items);
    ASSERT_TRUE(root);
    EXPECT_EQ(0, root->GetChildCount());
    EXPECT_EQ(1u, items.size());
    // An empty `<doc/>` gives an empty root as well.
    EXPECT_EQ(0, FromText(L"<doc/>")->GetChildCount());
}

TEST_F(ContentTreeDocumentTest, UnreadableDocumentIsAFailureNotAnEmptyTree)
{
    zel::CError errors;
    // Truncated XML that cannot be parsed.
    ASSERT_TRUE(WriteXmlToDb(L"Content", L"<doc><contents>", db, errors));
    std::shared_ptr<CContentRootNode> root;
    ListItemVector items;
    EXPECT_FALSE(LoadContentTree(db, errors, root, items));
    // A failed load leaves the root null instead of an empty tree.
    EXPECT_FALSE(root);
    EXPECT_EQ(CString(L"Error while loading content."), ErrorLines(errors)[0]);
}

TEST_F(ContentTreeDocumentTest, FailureMidSaveLeavesTheStoredTreeUnchanged)
{
    auto root = std::make_shared<CContentRootNode>();
    root->AddChild(Top(L"D:\\Sounds", L"Sounds"));
    zel::CError errors;
    ASSERT_TRUE(SaveContentTree(errors, db, root, 1));
    Lines before = Column(L"SELECT XML FROM T_XML");

    // Any update of T_XML now fails with 'disk full', while the first save has already stored the
    // XML.
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    root->AddChild(Top(L"E:\\More", L"More"));
    ASSERT_TRUE(db.BeginTransaction(errors));
    {
        // The armed guard rolls the outer transaction back when the block ends, which removes the
        // content row inserted inside it.
        CTransactionGuard guard(db);
        guard.active = true;
        auto insert = CDataBase::PrepareContentInsert(db, errors);
        auto item = std::make_shared<CListItem>();
        item->SetPath(L"E:\\More\\a.wav");
        ASSERT_TRUE(InsertContentItem(nullptr, errors, db, item, *insert));
        EXPECT_FALSE(SaveContentTree(errors, db, root, 0));
    }
    EXPECT_EQ((Lines{L"Failed to update database.", L"Error while writing XML to DB.", L"disk full"}),
              ErrorLines(errors));
    EXPECT_EQ(before, Column(L"SELECT XML FROM T_XML"));
    EXPECT_EQ(Lines{}, Column(L"SELECT SND_PATH FROM T_CONTENT"));

    zel::CError own;
    // Saving on its own also fails and keeps the stored XML, which still loads as one folder.
    EXPECT_FALSE(SaveContentTree(own, db, root, 1));
    EXPECT_EQ(before, Column(L"SELECT XML FROM T_XML"));
    EXPECT_EQ(1u, Describe(Load()).size());
}

} // namespace
