// The context menus: the items each menu offers for what was right-clicked,
// read from the built menus, and the command carried out for each choice,
// with the popup's tracking answered by the test. Also the view events that
// reach them and the folder drops and bar clicks of the tree and the bar.
#include "ContentFixture.h"

#include "BookmarkNode.h"
#include "ContextMenus.h"
#include "Files.h"
#include "QuindLane.h"
#include "TextTable.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "WindowUtil.h"

#include <vector>

namespace {

// The popup's items: "ID text", "ID text (grey)", "-" for a rule.
std::vector<CString> MenuLines(HMENU popup)
{
    std::vector<CString> lines;
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    for (int position = 0; position < count; ++position) {
        const UINT state = ::GetMenuState(popup, position, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            lines.push_back(L"-");
            continue;
        }
        wchar_t text[128] = {};
        ::GetMenuStringW(popup, position, text, 128, MF_BYPOSITION);
        CString line;
        line.Format(L"%u %ls%ls", ::GetMenuItemID(popup, position), text, (state & MF_GRAYED) ? L" (grey)" : L"");
        lines.push_back(line);
    }
    return lines;
}

std::vector<CString> Lines(std::initializer_list<const wchar_t*> lines)
{
    return std::vector<CString>(lines.begin(), lines.end());
}

// Lib registered (a.wav, b.wav, Sub\c.wav, Other\), the trash folder beside
// it, bookmark folders Plain and Iconic (an icon file of its own, on the bar).
class ContextMenus : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        *app->GetTrashCan() = CTrashCan(disk / L"Trashes");
        for (const wchar_t* folder : {L"Lib", L"Lib\\Sub", L"Lib\\Other", L"Trashes"}) MakeFolder(folder);
        for (const wchar_t* file : {L"Lib\\a.wav", L"Lib\\b.wav", L"Lib\\Sub\\c.wav"}) WriteWav(file);
        app->AddSoundFolder(disk / L"Lib");
        plain = BookmarkFolder(1, L"Plain");
        plain->members = {Item(L"Lib\\a.wav"), Item(L"Lib\\b.wav")};
        iconic = BookmarkFolder(2, L"Iconic");
        iconic->SetIconFile(disk / L"folder.ico");
        iconic->barItemIndex = 1;
        boxes.texts.clear();
        // Every popup is answered here: its items recorded, the chosen command returned.
        app->m_trackMenu = [this](HMENU popup, POINT point, HWND owner) {
            shown.push_back(MenuLines(popup));
            shownAt = point;
            shownOwner = owner;
            return choice;
        };
    }

    void TearDown() override
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        ContentFixture::TearDown();
    }

    std::shared_ptr<CBookmarkNode> BookmarkFolder(int id, const wchar_t* name)
    {
        auto folder = std::make_shared<CBookmarkNode>(id);
        folder->SetName(name);
        app->GetBookmarkRoot()->AddChild(folder);
        return folder;
    }

    // The list shows the node's sounds with exactly these selected.
    void SelectItems(const TreeNodePtr& node, const ListItemVector& items)
    {
        app->SelectNode(node);
        std::shared_ptr<CListView> list = app->GetEditor()->GetListView();
        list->ClearSelection();
        for (const ListItemPtr& item : list->GetItems())
            item->selected = std::find(items.begin(), items.end(), item) != items.end();
    }

    // The questions asked since the last Answer, without their answers.
    std::vector<CString> Questions() const
    {
        std::vector<CString> questions;
        for (CString line : prompt->GetRecord()) questions.push_back(line.Left(line.Find(L" -> ")));
        return questions;
    }

    std::shared_ptr<CBookmarkNode> plain, iconic;
    UINT choice = 0;
    std::vector<std::vector<CString>> shown;
    POINT shownAt = {0, 0};
    HWND shownOwner = nullptr;
    const POINT at = {30, 40};
};

// The built menus alone: no application needed.
TEST(ContextMenuItems, EachMenuOffersOnlyTheItemsThatApply)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    auto root = std::make_shared<CBookmarkRootNode>();
    auto plain = std::make_shared<CBookmarkNode>(1);
    auto iconic = std::make_shared<CBookmarkNode>(2);
    iconic->SetIconFile(L"C:\\folder.ico");
    const struct {
        const char* name;
        CContextMenu menu;
        std::vector<CString> lines;
    } cases[] = {
        {"sound folder", BuildSoundFolderMenu(),
         Lines({L"40010 New Folder", L"40012 Remove Sound Folder", L"-", L"40011 Update Database", L"40005 Property"})},
        {"sub-folder", BuildSubFolderMenu(), Lines({L"40010 New Folder", L"40004 Delete Folder", L"-", L"40005 Property"})},
        {"bookmark folder", BuildBookmarkFolderMenu(*plain),
         Lines({L"40010 New Folder", L"40004 Delete Folder", L"-", L"40053 Change Icon", L"40005 Property"})},
        {"bookmark folder with its icon", BuildBookmarkFolderMenu(*iconic),
         Lines({L"40010 New Folder", L"40004 Delete Folder", L"-", L"40056 Reset Icon", L"40005 Property"})},
        {"bookmark root", BuildBookmarkFolderMenu(*root),
         Lines({L"40010 New Folder", L"-", L"40053 Change Icon", L"40005 Property"})},
        {"trash can", BuildTrashCanMenu(false, true), Lines({L"40028 Empty Trash", L"40030 View trash contents"})},
        {"empty trash can without its folder", BuildTrashCanMenu(true, false),
         Lines({L"40028 Empty Trash (grey)", L"40030 View trash contents (grey)"})},
        {"content folder's sounds", BuildItemMenu(CItemMenuKind::CONTENT_FOLDER),
         Lines({L"40022 Play", L"40023 Stop", L"40004 Delete", L"40007 Bookmark", L"-", L"40005 Property"})},
        {"bookmark folder's sounds", BuildItemMenu(CItemMenuKind::BOOKMARK_FOLDER),
         Lines({L"40022 Play", L"40023 Stop", L"40008 Delete from Bookmark", L"-", L"40005 Property"})},
        {"search results", BuildItemMenu(CItemMenuKind::SEARCH_RESULTS),
         Lines({L"40022 Play", L"40023 Stop", L"40007 Bookmark", L"-", L"40005 Property"})},
        {"other sounds", BuildItemMenu(CItemMenuKind::OTHER),
         Lines({L"40022 Play", L"40023 Stop", L"-", L"40005 Property"})},
        {"trash entries", BuildTrashItemMenu(), Lines({L"40025 Restore"})},
        {"bookmark bar", BuildBookmarkBarMenu(), Lines({L"40009 Add Folder"})},
        {"bar item", BuildBookmarkBarItemMenu(*plain), Lines({L"40053 Change Icon", L"40005 Property"})},
        {"bar item with its icon", BuildBookmarkBarItemMenu(*iconic), Lines({L"40056 Reset Icon", L"40005 Property"})},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(test.menu.IsLoaded()) << test.name;
        EXPECT_EQ(test.lines, MenuLines(test.menu.GetPopup())) << test.name;
    }
}

TEST_F(ContextMenus, TheListsMenuFollowsTheTreesSelectionAndTheLanguage)
{
    const ListItemPtr a = Item(L"Lib\\a.wav");
    struct {
        TreeNodePtr selected;
        std::vector<CString> lines;
    } cases[] = {
        {Top(0), Lines({L"40022 Play", L"40023 Stop", L"40004 Delete", L"40007 Bookmark", L"-", L"40005 Property"})},
        {app->GetBookmarkRoot(),
         Lines({L"40022 Play", L"40023 Stop", L"40008 Delete from Bookmark", L"-", L"40005 Property"})},
        {plain, Lines({L"40022 Play", L"40023 Stop", L"40008 Delete from Bookmark", L"-", L"40005 Property"})},
        {nullptr, Lines({L"40022 Play", L"40023 Stop", L"40007 Bookmark", L"-", L"40005 Property"})},
    };
    app->GetBookmarkRoot()->members = {a};
    for (const auto& test : cases) {
        shown.clear();
        if (test.selected)
            SelectItems(test.selected, {a});
        else
            app->Search(L"a.wav"), SelectItems(nullptr, {a});
        // The right-click on a selected row reaches the menu through the list's event.
        app->GetEditor()->GetListView()->OnContextMenu(a, at);
        ASSERT_EQ(1u, shown.size()) << (test.selected ? test.selected->GetName() : CString(L"search"));
        EXPECT_EQ(test.lines, shown[0]);
    }

    // A row that is not selected, or no selection at all, opens nothing.
    shown.clear();
    SelectItems(Top(0), {Item(L"Lib\\b.wav")});
    app->GetEditor()->GetListView()->OnContextMenu(a, at);
    app->ShowItemMenu(at, a);
    SelectItems(Top(0), {});
    app->ShowItemMenu(at, a);
    EXPECT_EQ(1u, shown.size());

    // The next menu after a language change speaks the new language.
    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    app->ShowNodeMenu(at, plain);
    EXPECT_EQ(Lines({L"40010 フォルダ作成", L"40004 フォルダ削除", L"-", L"40053 アイコンを変更", L"40005 プロパティ"}),
              shown.back());
}

TEST_F(ContextMenus, TheTreesMenuIsChosenByTheNodesKind)
{
    // Told apart by their second items; the roots and the store have no menu.
    const struct {
        TreeNodePtr node;
        const wchar_t* secondLine; // nullptr: no menu
    } cases[] = {
        {Top(0), L"40012 Remove Sound Folder"},
        {Node(L"Lib\\Sub"), L"40004 Delete Folder"},
        {plain, L"40004 Delete Folder"},
        {app->GetBookmarkRoot(), L"-"},
        {app->GetTrashCanRoot(), L"40030 View trash contents"},
        {app->GetContentRoot(), nullptr},
        {app->GetQuindLane()->GetRoot(), nullptr},
        {app->GetQuindLane()->GetRoot()->GetChild(0), nullptr},
    };
    for (const auto& test : cases) {
        shown.clear();
        app->GetEditor()->GetTreeView()->OnContextMenu(test.node, at);
        ASSERT_EQ(test.secondLine ? 1u : 0u, shown.size()) << test.node->GetName();
        if (test.secondLine) {
            EXPECT_EQ(CString(test.secondLine), shown[0].at(1)) << test.node->GetName();
        }
    }
    // The trash can's state at the moment decides the greying.
    app->ShowTrashCanMenu(at);
    EXPECT_EQ(Lines({L"40028 Empty Trash (grey)", L"40030 View trash contents"}), shown.back());
    app->GetTrashCan()->AddFile(L"x.wav", disk / L"Lib\\x.wav", std::make_shared<CListItem>());
    ASSERT_TRUE(::RemoveDirectoryW(disk / L"Trashes"));
    app->ShowTrashCanMenu(at);
    EXPECT_EQ(Lines({L"40028 Empty Trash", L"40030 View trash contents (grey)"}), shown.back());
    // Shown at the point with x kept on a monitor, owned by the main window.
    const POINT outside = {-100000, 300};
    app->GetEditor()->GetBookmarkBar()->OnContextMenu(nullptr, outside);
    EXPECT_EQ(Lines({L"40009 Add Folder"}), shown.back());
    EXPECT_EQ(zel::ClampXToMonitor(outside), shownAt.x);
    EXPECT_NE(outside.x, shownAt.x);
    EXPECT_EQ(outside.y, shownAt.y);
    EXPECT_EQ(app->GetMainForm().m_hWnd, shownOwner);
    app->GetEditor()->GetBookmarkBar()->OnContextMenu(iconic, at);
    EXPECT_EQ(Lines({L"40056 Reset Icon", L"40005 Property"}), shown.back());
}

TEST_F(ContextMenus, TheChosenCommandAsksItsOwnQuestion)
{
    const ListItemPtr a = Item(L"Lib\\a.wav");
    const auto sub = std::dynamic_pointer_cast<CContentNode>(Node(L"Lib\\Sub"));
    const struct {
        const char* name;
        std::function<void()> open;
        UINT command;
        std::vector<CString> questions;
    } cases[] = {
        {"remove sound folder", [&] { app->ShowSoundFolderMenu(at, Top(0)); }, ID_MENU_REMOVE_SOUND_FOLDER,
         {L"question: " + zel::FormatString(texts[99][15], L"Lib")}},
        {"delete sub-folder", [&] { app->ShowSubFolderMenu(at, sub); }, ID_MENU_DELETE,
         {L"question: " + zel::FormatString(texts[99][14], L"Sub")}},
        {"delete bookmark folder", [&] { app->ShowBookmarkFolderMenu(at, plain); }, ID_MENU_DELETE,
         {L"question: " + zel::FormatString(texts[99][15], L"Plain")}},
        {"the bookmark root is never deleted", [&] { app->ShowBookmarkFolderMenu(at, app->GetBookmarkRoot()); },
         ID_MENU_DELETE, {}},
        {"empty trash", [&] { app->ShowTrashCanMenu(at); }, ID_MENU_EMPTY_TRASH, {L"question: " + texts[99][25]}},
        {"delete sounds", [&] { SelectItems(Top(0), {a}), app->ShowItemMenu(at, a); }, ID_MENU_DELETE,
         {L"question: " + texts[99][17]}},
        {"take sounds out of a bookmark folder", [&] { SelectItems(plain, {a}), app->ShowItemMenu(at, a); },
         ID_MENU_REMOVE_FROM_BOOKMARK, {L"question: " + texts[99][16]}},
        {"dismissed", [&] { app->ShowSubFolderMenu(at, sub); }, 0, {}},
        {"a command of another menu", [&] { app->ShowSubFolderMenu(at, sub); }, ID_MENU_REMOVE_SOUND_FOLDER, {}},
    };
    for (const auto& test : cases) {
        Answer({});
        choice = test.command;
        test.open();
        EXPECT_EQ(test.questions, Questions()) << test.name;
    }
    // Every question was declined: nothing changed.
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\a.wav"));
    EXPECT_TRUE(Node(L"Lib\\Sub"));
    EXPECT_EQ(plain, app->GetBookmarkRoot()->GetChild(0));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(ContextMenus, ChosenCommandsActOnWhatTheMenuWasOpenedFor)
{
    // Update Database: only this folder, without the File menu's question.
    WriteWav(L"Lib\\d.wav");
    choice = ID_MENU_UPDATE_DATABASE;
    app->ShowNodeMenu(at, Top(0));
    EXPECT_TRUE(Item(L"Lib\\d.wav"));
    EXPECT_TRUE(prompt->GetRecord().empty());

    // New Folder in a bookmark folder: selected, its name open for typing.
    choice = ID_MENU_NEW_FOLDER;
    app->ShowNodeMenu(at, plain);
    ASSERT_EQ(1u, plain->GetChildCount());
    EXPECT_EQ(plain->GetChild(0), app->GetSelectedNode());
    EXPECT_EQ(plain->GetChild(0), app->GetEditor()->GetTreeView()->GetRenameNode());
    app->GetEditor()->GetTreeView()->CancelRename();

    // Reset Icon from the bar item's menu.
    choice = ID_MENU_RESET_ICON;
    app->GetEditor()->GetBookmarkBar()->OnContextMenu(iconic, at);
    EXPECT_TRUE(iconic->GetIconFile().IsEmpty());

    // Restore from the trash can's list: the entries selected at that moment.
    Answer({L"yes"});
    const ListItemPtr b = Item(L"Lib\\b.wav");
    app->DeleteFilesToTrash({b});
    ASSERT_TRUE(zel::FileExists(disk / L"Trashes\\b.wav"));
    SelectItems(app->GetTrashCanRoot(), {b});
    shown.clear();
    choice = ID_MENU_RESTORE;
    app->GetEditor()->GetListView()->OnContextMenu(b, at);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(Lines({L"40025 Restore"}), shown[0]);
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\b.wav"));
    EXPECT_FALSE(zel::FileExists(disk / L"Trashes\\b.wav"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(ContextMenus, FoldersDroppedInTheTreeOrOnTheBarMove)
{
    std::shared_ptr<CTreeView> tree = app->GetEditor()->GetTreeView();
    // The middle of the target's row, in the tree's client coordinates.
    auto rowOf = [&](const TreeNodePtr& node) {
        tree->EnsureVisible(node);
        const RECT row = tree->GetNodeRect(node);
        return POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    };
    const auto sub = Node(L"Lib\\Sub");
    const auto other = Node(L"Lib\\Other");

    // Refused: onto its own parent, onto itself, a bookmark folder onto a content folder.
    app->SelectNode(Top(0));
    tree->OnDrop(sub, rowOf(Top(0)));
    tree->OnDrop(sub, rowOf(sub));
    tree->OnDrop(plain, rowOf(other));
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\Sub\\c.wav"));

    tree->OnDrop(sub, rowOf(other));
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\Other\\Sub\\c.wav"));
    EXPECT_TRUE(Node(L"Lib\\Other\\Sub"));

    app->SelectNode(app->GetBookmarkRoot());
    tree->OnDrop(plain, rowOf(iconic));
    EXPECT_EQ(iconic, plain->GetParent());
    EXPECT_FALSE(tree->GetDropHighlight());

    // Onto the shown bar: a folder not on it yet goes there.
    app->GetMainForm().ShowWindow(SW_SHOWNOACTIVATE);
    app->GetEditor()->Layout();
    RECT bar = {};
    ::GetWindowRect(*app->GetEditor()->GetBookmarkBar(), &bar);
    POINT onBar = {bar.left + 5, bar.top + 5};
    ::ScreenToClient(*tree, &onBar);
    tree->OnDrop(plain, onBar);
    EXPECT_EQ(2, plain->barItemIndex);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(ContextMenus, BarItemsShowTheirFolderAndMove)
{
    plain->barItemIndex = 2;
    auto third = BookmarkFolder(3, L"Third");
    third->barItemIndex = 3;
    std::shared_ptr<CBookmarkBar> bar = app->GetEditor()->GetBookmarkBar();

    // A click while the contents tab shows Lib: the folder comes up, Lib is remembered.
    app->SelectNode(Top(0));
    bar->OnItemClick(plain);
    EXPECT_EQ(plain, app->GetSelectedNode());
    EXPECT_EQ(TAB_BOOKMARK, app->GetEditor()->GetTopView()->m_currentTab);
    app->GetEditor()->OnTabChanged(TAB_CONTENTS);
    EXPECT_EQ(Top(0), app->GetSelectedNode());

    bar->OnItemMove(third, 0);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), (std::vector<int>{iconic->barItemIndex, plain->barItemIndex,
                                                              third->barItemIndex}));
}

} // namespace
