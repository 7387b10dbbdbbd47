// The editor's view events on a running application: search into the list,
// the header's sort cycle, tab memory, the column sets by folder kind, the
// waveform toggle, store pages, the tree's counts and sounds dragged out.
#include "ApplicationFixture.h"
#include "CStringPrint.h"
#include "DroppedFiles.h"
#include "Text.h"
#include "ListColumns.h"
#include "QuindLane.h"
#include "StorePage.h"
#include "TopView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the file names in the items' own order, so an expectation checks both which items there
// are and how they are sorted.
std::vector<CString> Names(const ListItemVector& items)
{
    std::vector<CString> names;
    for (const ListItemPtr& item : items) names.push_back(zel::ExtractFileName(item->GetPath()));
    return names;
}

} // namespace

TEST_F(ApplicationFixture, SearchShowsTheResultsAndKeepsTheHistory)
{
    // A trashed sound keeps its item, but only the trash can lists it.
    auto trashed = NewItem(L"a9.wav", 1);
    app->GetTrashCan()->AddFile(L"a9.wav", folder / L"A\\a9.wav", trashed);
    bookmark->members.push_back(trashed);

    app->SelectNode(a);
    // The stored history entry is the trimmed text, A0 matches a0.wav, so case is ignored, and the
    // bar joins alternatives. The trashed a9.wav in the bookmark is not found.
    app->GetEditor()->OnSearch(L"  A0 | a2 ");
    EXPECT_FALSE(app->GetSelectedNode());
    EXPECT_EQ((std::vector<CString>{L"a0.wav", L"a2.wav"}), Names(list->GetItems()));
    EXPECT_EQ((std::vector<CString>{L"A0 | a2"}), app->GetEditor()->GetTopView()->GetHistoryList().m_items);

    // A blank box searches nothing; an empty text runs the last search again.
    app->GetEditor()->OnSearch(L"   ");
    EXPECT_EQ(2u, list->GetItems().size());
    // Takes a2 out of A's stored items, so the rerun below must search the current folder map
    // rather than reuse the earlier results.
    ListItemVector& aStored = app->GetFolderItemMap()[zel::MakeFolderKey(a->GetPath())];
    aStored.erase(std::find(aStored.begin(), aStored.end(), aItems[2]));
    app->SelectNode(b);
    // The rerun works even with B selected, and it adds no second entry to the history.
    app->Search(CString());
    EXPECT_EQ((std::vector<CString>{L"a0.wav"}), Names(app->GetSearchResults()));
    EXPECT_EQ(1u, list->GetItems().size());
    EXPECT_EQ(1u, app->GetSearchHistory().size());

    // A leading minus excludes a term: b matches both of B's sounds, and -b1 removes one of them.
    app->Search(L"b -b1");
    EXPECT_EQ((std::vector<CString>{L"b0.wav"}), Names(list->GetItems()));
    EXPECT_EQ((std::vector<CString>{L"A0 | a2", L"b -b1"}), app->GetEditor()->GetTopView()->GetHistoryList().m_items);
}

// Each step gives the column clicked and the state expected after it. The waves column does not
// sort, so clicking it leaves the list unsorted.
TEST_F(ApplicationFixture, HeaderClicksCycleAscendingDescendingUnsorted)
{
    app->SelectNode(a);
    CListColumns& columns = *header->GetColumns();
    const ListColumnPtr time = columns.Find(COLUMN_TIME);
    struct Step {
        ListColumnPtr clicked;
        int sortColumn, sortOrder;
    } steps[] = {
        {time, COLUMN_TIME, 0},
        {time, COLUMN_TIME, 1},
        {time, COLUMN_NONE, 1},
        {columns.Find(COLUMN_WAVES), COLUMN_NONE, 1},
        {columns.Find(COLUMN_FILE_NAME), COLUMN_FILE_NAME, 0},
        {columns.Find(COLUMN_FILE_NAME), COLUMN_FILE_NAME, 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        app->GetEditor()->OnColumnClick(steps[i].clicked);
        EXPECT_EQ(steps[i].sortColumn, columns.sortColumn) << "click " << i;
        // After the list becomes unsorted the order value is not checked.
        if (steps[i].sortColumn != COLUMN_NONE) {
            EXPECT_EQ(steps[i].sortOrder, columns.sortOrder) << "click " << i;
        }
    }
    // The last click leaves the list sorted by file name in descending order.
    EXPECT_EQ((std::vector<CString>{L"a2.wav", L"a1.wav", L"a0.wav"}), Names(list->GetItems()));
}

TEST_F(ApplicationFixture, TabsRememberTheirFolderUnlessItWasDeleted)
{
    CEditor& editor = *app->GetEditor();
    auto second = std::make_shared<CBookmarkNode>(2);
    app->GetBookmarkRoot()->AddChild(second);
    app->SelectNode(b);
    // The bookmark tab has no folder remembered yet, so it opens at its root.
    editor.OnTabChanged(TAB_BOOKMARK);
    EXPECT_EQ(TreeNodePtr(app->GetBookmarkRoot()), app->GetSelectedNode());
    app->SelectNode(second);
    editor.OnTabChanged(TAB_CONTENTS);
    EXPECT_EQ(TreeNodePtr(b), app->GetSelectedNode());
    editor.OnTabChanged(TAB_BOOKMARK);
    EXPECT_EQ(TreeNodePtr(second), app->GetSelectedNode());

    // Clicking the tab shown changes nothing.
    editor.OnTabChanged(TAB_BOOKMARK);
    EXPECT_EQ(TreeNodePtr(second), app->GetSelectedNode());

    editor.OnTabChanged(TAB_CONTENTS);
    // The remembered node is removed while another tab is shown, so the bookmark tab falls back to
    // its root.
    second->RemoveFromParent();
    editor.OnTabChanged(TAB_BOOKMARK);
    EXPECT_EQ(TreeNodePtr(app->GetBookmarkRoot()), app->GetSelectedNode());
}

TEST_F(ApplicationFixture, SubFoldersShowTheColumnsOfTheirNearestKindAndTheWaveColumnToggleAgrees)
{
    CEditor& editor = *app->GetEditor();
    b->SetKind(L"20");
    auto sub = std::make_shared<CContentNode>();
    sub->SetPath(b->GetPath() + L"\\Sub");
    b->AddChild(sub);
    app->SelectNode(sub);
    // Sub has no kind of its own, so it takes the kind of its nearest parent, b.
    EXPECT_EQ(CString(L"20"), editor.m_shownKindCode);

    // Returns the visibility of the waves column in a kind's set, or false when that set has no
    // waves column.
    auto waveVisible = [&editor](const CString& kind) {
        for (const CColumnEntry& entry : editor.GetColumnSets().Get(kind))
            if (entry.type == COLUMN_WAVES) return entry.visible;
        return false;
    };
    const bool before = waveVisible(L"20");
    editor.OnWaveColumnToggle();
    // A single toggle changes every kind listed here, including the empty kind.
    for (const wchar_t* kind : {L"", L"10", L"20", L"21"}) EXPECT_EQ(!before, waveVisible(kind)) << kind;
    app->SelectNode(a);
    EXPECT_EQ(CString(), editor.m_shownKindCode);
    // A has no kind, and its header shows the toggled state too.
    EXPECT_EQ(!before, header->GetColumns()->Find(COLUMN_WAVES)->visible);
}

TEST_F(ApplicationFixture, StoreLinksOpenOnlyTheStoresOwnPages)
{
    CEditor& editor = *app->GetEditor();
    std::vector<CString> opened;
    // URLs are recorded instead of being opened.
    editor.m_openPage = [&opened](const CString& url) { opened.push_back(url); };
    std::shared_ptr<CQuindLane> store = app->GetQuindLane();

    app->SelectNode(store->GetRoot());
    // Selecting the store root alone shows no pane.
    EXPECT_EQ(0, editor.m_paneBits);
    app->SelectNode(store->GetLink(0));
    EXPECT_EQ(CEditor::PANE_HTML, editor.m_paneBits & CEditor::PANE_HTML);
    EXPECT_FALSE(::IsWindowVisible(*list));
    // Going back to the root keeps the HTML pane that the link opened.
    app->SelectNode(store->GetRoot());
    EXPECT_EQ(CEditor::PANE_HTML, editor.m_paneBits & CEditor::PANE_HTML);

    // The banner's link comes from the advert list: another host is not opened.
    store->SetBannerUrl(L"http://elsewhere.example/x");
    app->SelectNode(store->GetBannerLink());
    store->SetBannerUrl(app->GetStoreServer().GetUrl(L"/sampling/special?id=3"));
    app->SelectNode(store->GetBannerLink());
    // Only the store's own link and the banner URL on the store's host were opened.
    EXPECT_EQ((std::vector<CString>{store->GetLink(0)->url, app->GetStoreServer().GetUrl(L"/sampling/special?id=3")}),
              opened);

    app->SelectNode(a);
    EXPECT_TRUE(::IsWindowVisible(*list));
}

TEST(StorePageTest, OnlyHttpAndHttpsOnTheStoresHost)
{
    // Although the server's scheme is http, https is accepted as well. Scheme and host compare
    // without regard to case, and a bare host with no path matches.
    const CStoreServer server(L"http", L"www.store.test");
    struct Case {
        const wchar_t* url;
        bool page;
    } cases[] = {
        {L"http://www.store.test/a", true},
        {L"HTTPS://WWW.Store.Test/a?b#c", true},
        {L"http://www.store.test", true},
        {L"http://www.store.test.evil/a", false},
        {L"http://www.store.test@evil/a", false},
        {L"http://www.store.test:8080/a", false},
        {L"file://www.store.test/a", false},
        {L"javascript:alert(1)", false},
        {L"www.store.test/a", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.page, IsStorePage(c.url, server)) << ::testing::PrintToString(CString(c.url));
}

TEST_F(ApplicationFixture, TreeCountsAndTheListShowThePlayingSound)
{
    bool hasCount = false;
    int count = -1;
    // Counts every sound under the content root.
    app->GetEditor()->OnQueryItemCount(app->GetContentRoot(), ITEM_COUNT_ALL, count, hasCount);
    EXPECT_EQ(5, count);
    EXPECT_TRUE(hasCount);

    // Without playback the list selects the row selected last, wherever it was.
    app->SelectNode(b);
    Select(bItems[1]);
    // Folder A has no remembered row, so nothing is selected there.
    app->SelectNode(a);
    EXPECT_FALSE(list->GetFirstSelectedItem());
    app->SelectNode(b);
    EXPECT_EQ(bItems[1], list->GetFirstSelectedItem());

    // The play folder shows its playing row, before the row selected last.
    REQUIRE_SOUND_OUTPUT();
    app->SelectNode(a);
    // The play folder becomes A, and it shows this playing row even though a row in B is selected
    // afterwards.
    app->PlayItem(a, aItems[2], 0);
    app->SelectNode(b);
    Select(bItems[0]);
    app->SelectNode(a);
    EXPECT_EQ(aItems[2], list->GetFirstSelectedItem());
}

// Search results from two folders dragged out: only the sounds in the first
// selected sound's folder go, although A holds a file of B's sound's name.
TEST_F(ApplicationFixture, DraggingSoundsOutCarriesOnlyTheFirstOnesFolder)
{
    // Gives A a file with the same name as B's sound, so only the path can tell them apart.
    folder.WriteFile(L"A\\b1.wav", SilentWav(1));
    app->SelectNode(a);
    app->Search(L"a0 | a2 | b1");
    ASSERT_EQ((std::vector<CString>{L"a0.wav", L"a2.wav", L"b1.wav"}), Names(list->GetItems()));
    list->SelectAll();
    IDataObject* data = nullptr;
    app->GetEditor()->OnListBeginDrag(&data);
    ASSERT_TRUE(data);
    // Only A's two sounds are carried, as lower-case paths; the b1.wav in A is not among them.
    EXPECT_EQ((std::vector<CString>{zel::LowerCase(folder / L"A\\a0.wav"), zel::LowerCase(folder / L"A\\a2.wav")}),
              DroppedFiles(data));
    // The drag returned a referenced object, so the test releases it.
    data->Release();
}
