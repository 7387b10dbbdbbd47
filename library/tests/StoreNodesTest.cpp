/*
 * Tests the content tree nodes and CQuindLane, the tree of store page links. Content nodes keep a
 * path with no trailing backslash and a lower-case key; FindContentNode matches by that key, and
 * Clone copies a content subtree. CQuindLane builds a root named after the server's label, with
 * six page links whose names come from the global text table once UpdateNames runs, and an
 * optional hidden banner node.
 */
#include "CStringPrint.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "QuindLane.h"
#include "TextTable.h"

#include <gtest/gtest.h>

TEST(ContentNodeTest, SetPathStoresPathAndKey)
{
    CContentNode node;
    node.SetPath(L"D:\\Sounds\\Drums\\");
    // The trailing backslash is dropped and the key is lower-cased.
    EXPECT_EQ(CString(L"D:\\Sounds\\Drums"), node.GetPath());
    EXPECT_EQ(CString(L"d:\\sounds\\drums"), node.GetPathKey());
}

TEST(ContentNodeTest, FindContentNodeByPathKey)
{
    auto root = std::make_shared<CContentRootNode>();
    root->SetName(L"D:\\Sounds\\Drums");  // other kinds are not compared
    auto top = std::make_shared<CContentTopNode>();
    top->SetPath(L"D:\\Sounds");
    auto drums = std::make_shared<CContentNode>();
    drums->SetPath(L"D:\\Sounds\\Drums");
    root->AddChild(top);
    top->AddChild(drums);

    struct {
        const wchar_t* path;
        ContentNodePtr found;
    } cases[] = {
        {L"D:\\Sounds\\Drums", drums},
        {L"d:\\SOUNDS\\drums\\", drums},
        {L"D:\\Sounds\\", top},
        {L"D:\\Sounds\\Drums\\kick.wav", nullptr},
        {L"D:\\Sounds\\Drum", nullptr},
    };
    // Matching ignores case and a trailing backslash. A file path under a node or a partial folder
    // name matches nothing.
    for (const auto& c : cases) EXPECT_EQ(c.found, FindContentNode(c.path, root)) << c.path;
    // The search runs only downward from the given node, and a null start gives null.
    EXPECT_EQ(nullptr, FindContentNode(L"D:\\Sounds", drums));
    EXPECT_EQ(nullptr, FindContentNode(L"D:\\Sounds", nullptr));
}

TEST(ContentNodeTest, CloneCopiesContentSubtreeOnly)
{
    auto top = std::make_shared<CContentTopNode>();
    top->id = 42;
    top->SetPath(L"D:\\Sounds\\");
    top->SetName(L"Sounds");
    top->SetTime(L"2024/01/02 03:04:05");
    top->SetKind(L"10");
    top->expanded = true;
    auto sub = std::make_shared<CContentNode>();
    sub->SetPath(L"D:\\Sounds\\Kicks");
    sub->SetName(L"Kicks");
    top->AddChild(sub);
    top->AddChild(std::make_shared<CTreeNode>());

    // The copy keeps id, path, name, time and kind. It resets expanded, has no parent, and holds
    // only the content children, each a new node at level 1.
    ContentNodePtr copy = top->Clone();
    auto topCopy = std::dynamic_pointer_cast<CContentTopNode>(copy);
    ASSERT_TRUE(topCopy);
    EXPECT_EQ(42, topCopy->id);
    EXPECT_EQ(CString(L"D:\\Sounds"), copy->GetPath());
    EXPECT_EQ(CString(L"d:\\sounds"), copy->GetPathKey());
    EXPECT_EQ(CString(L"Sounds"), copy->GetName());
    EXPECT_EQ(CString(L"2024/01/02 03:04:05"), copy->GetTime());
    EXPECT_EQ(CString(L"10"), copy->GetKind());
    EXPECT_FALSE(copy->expanded);
    EXPECT_EQ(nullptr, copy->GetParent());
    ASSERT_EQ(1, copy->GetChildCount());
    EXPECT_NE(sub, copy->GetChild(0));
    EXPECT_EQ(1, copy->GetChild(0)->level);

    ContentNodePtr subCopy = sub->Clone();
    // Cloning a plain content node does not make it a top node, and the original keeps its parent.
    EXPECT_FALSE(std::dynamic_pointer_cast<CContentTopNode>(subCopy));
    EXPECT_EQ(CString(L"Kicks"), subCopy->GetName());
    EXPECT_EQ(top, sub->GetParent());
}

TEST(QuindLaneTest, RootHoldsTheSixStorePages)
{
    CQuindLane store(CStoreServer(L"http", L"www.store.test"));
    auto root = store.GetRoot();
    EXPECT_EQ(CString(L"STORE.TEST"), root->GetName());
    ASSERT_EQ(CQuindLane::LINK_COUNT, root->GetChildCount());
    EXPECT_EQ(nullptr, store.GetBannerLink());

    struct {
        const wchar_t* url;
        int image;
        const wchar_t* english;
        const wchar_t* japanese;
    } pages[] = {
        {L"http://www.store.test/ql/do/search/fx", 12, L"Sound FX Search", L"効果音検索"},
        {L"http://www.store.test/ql/do/search/bgm", 13, L"Music Search", L"BGM検索"},
        {L"http://www.store.test/sampling/product/sample", 14, L"Sample Packs", L"サンプルパック一覧"},
        {L"http://www.store.test/sampling/special", 15, L"Feature pages", L"特集ページ一覧"},
        {L"http://www.store.test/sampling/product/ranking", 16, L"Top Sample Packs", L"サンプルパック - トップセラー"},
        {L"http://www.store.test/sampling/product/recommend", 17, L"Featured Sample Packs", L"サンプルパック - オススメ"},
    };
    for (int i = 0; i < CQuindLane::LINK_COUNT; ++i) {
        auto link = store.GetLink(i);
        EXPECT_EQ(root->GetChild(i), link) << i;
        EXPECT_EQ(CString(pages[i].url), link->url) << i;
        EXPECT_EQ(pages[i].image, link->GetImageIndex()) << i;
        EXPECT_EQ(-1, link->GetMaskImageIndex()) << i;
        EXPECT_EQ(-1, link->GetIndentOffset()) << i;
        EXPECT_FALSE(link->CanRename()) << i;
        // Names stay empty until UpdateNames reads them from the text table.
        EXPECT_TRUE(link->GetName().IsEmpty()) << i;
    }

    CTextTable& table = texts;
    for (int language : {0, 1}) {
        // Language 0 loads English and 1 Japanese. UpdateNames has to follow each Load before the
        // names change, and the root's name never comes from the table.
        table.Load(language);
        store.UpdateNames();
        for (int i = 0; i < CQuindLane::LINK_COUNT; ++i)
            EXPECT_EQ(CString(language ? pages[i].japanese : pages[i].english), store.GetLink(i)->GetName()) << i;
        EXPECT_EQ(CString(L"STORE.TEST"), root->GetName());
    }
}

TEST(QuindLaneTest, DefaultServerUsesThePlainSchemeAndItsDomainAsLabel)
{
    CQuindLane store;
    CStoreServer server;
    // The default server uses http and DEFAULT_HOST.
    EXPECT_EQ(CString(L"http"), server.scheme);
    EXPECT_EQ(server.GetUrl(L"/ql/do/search/fx"), store.GetLink(0)->url);
    EXPECT_EQ(CString(L"http://") + CStoreServer::DEFAULT_HOST + L"/ql/do/search/fx", store.GetLink(0)->url);
    EXPECT_EQ(CString(L"https://shop.test/a"), CStoreServer(L"https", L"shop.test").GetUrl(L"/a"));
    EXPECT_EQ(CString(L"SHOP.TEST"), CStoreServer(L"https", L"shop.test").GetLabel());
}

TEST(QuindLaneTest, BannerLinkIsOneHiddenNodeAfterThePages)
{
    CQuindLane store;
    store.SetBannerUrl(L"http://a/1");
    auto banner = store.GetBannerLink();
    ASSERT_TRUE(banner);
    // A second URL reuses the same node and only replaces its url.
    store.SetBannerUrl(L"http://a/2");
    EXPECT_EQ(banner, store.GetBannerLink());
    EXPECT_EQ(CString(L"http://a/2"), banner->url);
    // The banner becomes the seventh child, after the six pages, and stays hidden, so six children
    // are shown.
    ASSERT_EQ(7, store.GetRoot()->GetChildCount());
    EXPECT_EQ(banner, store.GetRoot()->GetChild(6));
    EXPECT_FALSE(banner->visible);
    EXPECT_EQ(0, banner->GetImageIndex());
    EXPECT_EQ(1, banner->GetMaskImageIndex());
    int shown = 0;
    for (const TreeNodePtr& child : store.GetRoot()->GetChildren()) shown += child->visible ? 1 : 0;
    EXPECT_EQ(6, shown);
}

TEST(QuindLaneTest, NodesHeldElsewhereOutliveTheStore)
{
    std::shared_ptr<CQuindLaneLinkNode> link;
    {
        CQuindLane store;
        link = store.GetLink(2);
    }
    // Once the store is gone, a node held elsewhere is detached: no parent and level 0.
    EXPECT_EQ(nullptr, link->GetParent());
    EXPECT_EQ(0, link->level);
}
