// The frame's and the bottom view's commands on the list's selection
// (bookmark, delete), the bookmark chooser's answers and the view settings.
#include "ContentFixture.h"

#include "BookmarkNode.h"
#include "ColumnType.h"
#include "ListColumns.h"
#include "QuindLane.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "ViewSettings.h"

#include <shlwapi.h>

#include <functional>

namespace {

// Watches for the modal dialog a command opens: notes the caption of the
// first dialog of this thread and whether the frame owns it, then ends it
// (Cancel, then OK for the windows that only close on OK).
struct ModalProbe {
    // Static because the thread timer's callback is given no pointer to an object; Open sets it
    // before the command runs so Tick can compare the dialog's owner against it.
    static HWND frame;
    static CString caption;
    static bool ownedByFrame;

    // EnumThreadWindows callback: "#32770" is the system dialog class. Returning FALSE stops the
    // enumeration at the first visible dialog and writes it through found. Hidden dialogs and
    // other classes return TRUE so the walk goes on. A longer class name is cut to 15 characters
    // and cannot equal "#32770".
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (CString(name) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    // Runs each time a message loop on this thread dispatches the timer. While the command is
    // modal, that loop is the dialog's own. Ticks before any dialog exists return at once. Killing
    // the timer by its own id on the first find means only the first dialog is noted.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        ::KillTimer(nullptr, id);
        wchar_t text[256] = {};
        ::GetWindowTextW(dialog, text, 256);
        caption = text;
        // A dialog created over the frame has the frame as its owner, so this is false for a
        // dialog left without an owner.
        ownedByFrame = ::GetWindow(dialog, GW_OWNER) == frame;
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    // The caption of the dialog the command showed; empty when none showed.
    static CString Open(CMainForm& form, UINT command)
    {
        frame = form.m_hWnd;
        caption = CString();
        ownedByFrame = false;
        // A thread timer with no window: the 50 ms ticks reach Tick only when this thread's
        // messages are dispatched, which happens inside the modal loop while SendMessage below is
        // blocked.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, Tick);
        // SendMessage runs the command on this thread and returns only after the command ends, so
        // a dialog must already have been closed by Tick.
        form.SendMessage(WM_COMMAND, command, 0);
        ::KillTimer(nullptr, timer);
        // Empty when no dialog showed, because caption was reset above before the command ran.
        return caption;
    }
};
HWND ModalProbe::frame = nullptr;
CString ModalProbe::caption;
bool ModalProbe::ownedByFrame = false;

// Lib registered with a.wav and Drums\kick.wav; a bookmark folder Drums.
class CommandBindings : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        *app->GetTrashCan() = CTrashCan(disk / L"Trashes");
        MakeFolder(L"Lib");
        MakeFolder(L"Lib\\Drums");
        WriteWav(L"Lib\\a.wav");
        WriteWav(L"Lib\\Drums\\kick.wav");
        // The files exist before registration, so a and kick can be looked up by path right after.
        app->AddSoundFolder(disk / L"Lib");
        a = Item(L"Lib\\a.wav");
        kick = Item(L"Lib\\Drums\\kick.wav");
        drums = std::make_shared<CBookmarkNode>(1);
        drums->SetName(L"Drums");
        app->GetBookmarkRoot()->AddChild(drums);
        list = app->GetEditor()->GetListView();
        // The focus only moves between the views of a shown frame.
        app->GetMainForm().ShowWindow(SW_SHOWNOACTIVATE);
        // Error boxes raised while building the fixture are dropped, so each test's final
        // empty-boxes check sees only its own boxes.
        boxes.texts.clear();
    }

    // Sent, not posted, so the command has finished before the next line checks its effects.
    void Command(UINT id) { app->GetMainForm().SendMessage(WM_COMMAND, id, 0); }

    // The list shows items with selected of them selected.
    void ShowInList(const ListItemVector& items, const ListItemVector& selected)
    {
        list->SetItems(items);
        // Cleared first so the previous case's selection does not carry over; an empty selected
        // vector leaves nothing selected.
        list->ClearSelection();
        if (!selected.empty()) list->SelectItems(selected);
    }

    // Answer installs a new prompt, so this record holds only the lines logged since the last
    // Answer, such as "question: <text> -> no" or "bookmark folder: Drums".
    const std::vector<CString>& Record() const { return prompt->GetRecord(); }

    std::string StoredTree() { return DumpTable(Db(), "T_XML"); }

    // How many T_BOOKMARK rows make the sound a member of the folder.
    int MemberRows(int folderId, const ListItemPtr& item)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare16_v2(Db().GetHandle(), L"SELECT COUNT(*) FROM T_BOOKMARK WHERE FOLDER_ID = ? AND CONTENT_ID = ?",
                             -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, folderId);
        sqlite3_bind_int64(statement, 2, item->databaseId);
        // COUNT(*) always yields one row for a prepared statement, so -1 appears only when no row
        // comes back. 0 means no membership row; 2 would mean a duplicate.
        const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return count;
    }

    ListItemPtr a, kick;
    std::shared_ptr<CBookmarkNode> drums;
    std::shared_ptr<CListView> list;
};

// Each case selects a tree node, lists a and kick with kick selected or not, puts the focus in the
// list or the tree, answers No, then deletes by the accelerator or the bottom view's button. asked
// tells which confirmation, if any, the chosen command must ask. The accelerator cases need list
// focus and a selection; the button cases ask with the focus in the tree.
TEST_F(CommandBindings, DeleteGoesByTheSelectedNodeTheFocusAndTheSelection)
{
    enum Via { ACCELERATOR, BUTTON };
    // The two confirmation texts, taken from the loaded table so the expectations follow its
    // language.
    const CString trash = texts[99][17], unbookmark = texts[99][16];
    // Lookups are wrapped in functions so each node is fetched when its case runs. search yields
    // no node at all, for the case of the search results.
    const std::function<TreeNodePtr()> top = [&] { return Top(0); };
    const std::function<TreeNodePtr()> sub = [&] { return Node(L"Lib\\Drums"); };
    const std::function<TreeNodePtr()> bookmark = [&] { return drums; };
    const std::function<TreeNodePtr()> bookmarks = [&] { return app->GetBookmarkRoot(); };
    const std::function<TreeNodePtr()> trashCan = [&] { return app->GetTrashCanRoot(); };
    const std::function<TreeNodePtr()> store = [&] { return app->GetQuindLane()->GetRoot(); };
    const std::function<TreeNodePtr()> search = [] { return TreeNodePtr(); };
    const struct {
        const wchar_t* name;
        // A reference is enough because the named function objects above outlive the table.
        const std::function<TreeNodePtr()>& node;
        Via via;
        bool listFocus;
        bool selection;
        CString asked; // the question of the command that ran; empty: none ran
    } cases[] = {
        {L"registered folder", top, ACCELERATOR, true, true, trash},
        {L"sub-folder", sub, ACCELERATOR, true, true, trash},
        {L"bookmark folder", bookmark, ACCELERATOR, true, true, unbookmark},
        {L"bookmark root", bookmarks, ACCELERATOR, true, true, unbookmark},
        {L"trash can", trashCan, ACCELERATOR, true, true, CString()},
        {L"store", store, ACCELERATOR, true, true, CString()},
        {L"search results", search, ACCELERATOR, true, true, CString()},
        {L"focus in the tree", top, ACCELERATOR, false, true, CString()},
        {L"no selection", top, ACCELERATOR, true, false, CString()},
        {L"button, focus in the tree", top, BUTTON, false, true, trash},
        {L"button in a bookmark folder", bookmark, BUTTON, false, true, unbookmark},
        {L"button without a selection", bookmark, BUTTON, false, false, CString()},
        {L"button in the trash can", trashCan, BUTTON, false, true, CString()},
    };
    for (const auto& test : cases) {
        app->SelectNode(test.node());
        // Confirms the node really became the selection, including no node for search, so a
        // failing case points at delete and not at the setup.
        ASSERT_EQ(test.node(), app->GetSelectedNode()) << test.name;
        ShowInList({a, kick}, test.selection ? ListItemVector{kick} : ListItemVector{});
        ::SetFocus(test.listFocus ? list->m_hWnd : app->GetEditor()->GetTreeView()->m_hWnd);
        // A new prompt per case, so the record checked below belongs to this case alone.
        Answer({L"no"});
        if (test.via == ACCELERATOR)
            Command(ID_DELETE);
        else
            app->GetEditor()->OnDeleteFilesClick();
        if (test.asked.IsEmpty()) {
            // The streamed message is evaluated only when the expectation fails, that is, when the
            // record is not empty, so indexing element 0 is in range.
            EXPECT_TRUE(Record().empty()) << test.name << ": " << Record()[0];
        } else {
            ASSERT_EQ(1u, Record().size()) << test.name;
            EXPECT_EQ(L"question: " + test.asked + L" -> no", Record()[0]) << test.name;
        }
    }
    // Every question was answered No: nothing moved.
    EXPECT_TRUE(Item(L"Lib\\Drums\\kick.wav"));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CommandBindings, DeleteMovesTheSelectedSoundIntoTheTrash)
{
    app->SelectNode(Top(0));
    ShowInList({a, kick}, {kick});
    ::SetFocus(list->m_hWnd);
    Answer({L"yes"});
    Command(ID_DELETE);
    // Once moved, the item's path is the bare file name.
    EXPECT_EQ(CString(L"kick.wav"), kick->GetPath());
    EXPECT_TRUE(::PathFileExistsW(disk / L"Trashes\\kick.wav"));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CommandBindings, BookmarkTakesTheSelectionIntoTheChosenFolder)
{
    // Without a selection nothing is asked.
    ShowInList({a, kick}, {});
    // An answer is queued yet not consumed, showing the chooser never opened.
    Answer({L"Drums"});
    Command(ID_BOOKMARK);
    EXPECT_TRUE(Record().empty());

    ShowInList({a, kick}, {a, kick});
    Answer({L"cancel"});
    Command(ID_BOOKMARK);
    EXPECT_EQ(std::vector<CString>{L"bookmark folder: cancel"}, Record());
    // Cancel leaves the folder without members.
    EXPECT_TRUE(drums->members.empty());

    Answer({L"Drums"});
    Command(ID_BOOKMARK);
    // Both sounds are added in the list's order.
    EXPECT_EQ((ListItemVector{a, kick}), drums->members);

    // The button does the same; sounds already there are not added twice.
    ShowInList({a, kick}, {kick});
    Answer({L"Drums"});
    app->GetEditor()->OnBookmarkClick();
    EXPECT_EQ(std::vector<CString>{L"bookmark folder: Drums"}, Record());
    // kick was already a member, so the list stays a, kick.
    EXPECT_EQ((ListItemVector{a, kick}), drums->members);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CommandBindings, TrashedSoundsAreNeverBookmarked)
{
    // An item built by hand, in no folder of the item map, with an id 100 above kick's.
    auto trashed = std::make_shared<CListItem>();
    trashed->SetPath(L"snare.wav");
    trashed->databaseId = kick->databaseId + 100;

    Answer({L"Drums"});
    app->BookmarkItems({trashed});
    // With nothing else to bookmark, the chooser does not appear, so "Drums" is left unused.
    EXPECT_TRUE(Record().empty()) << "no chooser for trashed sounds alone";

    app->BookmarkItems({trashed, a});
    EXPECT_EQ(ListItemVector{a}, drums->members);
    EXPECT_EQ(1, MemberRows(drums->id, a));
    // Only a gets a T_BOOKMARK row; the trashed item gets none.
    EXPECT_EQ(0, MemberRows(drums->id, trashed));
}

TEST_F(CommandBindings, TheChoosersNewFoldersAreStoredBookmarkFolders)
{
    // A path below the bookmark root: the missing Kicks folder is created under Drums, stored in
    // T_XML, and given kick as a member.
    Answer({L"Drums\\Kicks"});
    app->BookmarkItems({kick});
    ASSERT_EQ(1, drums->GetChildCount());
    const auto kicks = std::dynamic_pointer_cast<CBookmarkNode>(drums->GetChild(0));
    ASSERT_TRUE(kicks);
    EXPECT_EQ(CString(L"Kicks"), kicks->GetName());
    EXPECT_EQ(ListItemVector{kick}, kicks->members);
    EXPECT_NE(std::string::npos, StoredTree().find("Kicks"));
    EXPECT_EQ(1, MemberRows(kicks->id, kick));

    // "\" alone is the root itself.
    Answer({L"\\"});
    app->BookmarkItems({a});
    EXPECT_EQ(ListItemVector{a}, app->GetBookmarkRoot()->members);

    // A folder that cannot be stored is reported and nothing is bookmarked.
    Exec(L"CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Answer({L"Keys"});
    app->BookmarkItems({a});
    EXPECT_EQ(1u, boxes.texts.size());
    // The one child left is Drums; Keys was taken out again.
    EXPECT_EQ(1, app->GetBookmarkRoot()->GetChildCount()) << "the folder that could not be stored is gone";
    // The membership from the "\" step is all that remains; a is not added twice or elsewhere.
    EXPECT_EQ(ListItemVector{a}, app->GetBookmarkRoot()->members);
}

TEST_F(CommandBindings, TheHelpAndSettingsMenusOpenTheirWindowsOverTheFrame)
{
    const struct {
        UINT command;
        CString caption;
    } cases[] = {
        {ID_ABOUT, texts[11][0]},
        {ID_SHORTCUT_HELP, texts[13][0]},
        {ID_SEARCH_HELP, texts[14][0]},
        {ID_PLAYBACK_SETTING, texts[5][2]},
    };
    for (const auto& test : cases) {
        // The expected caption is the table's text, and the window must be owned by the frame.
        EXPECT_EQ(test.caption, ModalProbe::Open(app->GetMainForm(), test.command)) << test.command;
        EXPECT_TRUE(ModalProbe::ownedByFrame) << test.command;
    }
}

// The view settings as the command hands them to the dialog, and their owners' state after it.
class ViewSettingsCommand : public CommandBindings {
protected:
    void SetUp() override
    {
        CommandBindings::SetUp();
        app->SetExtensions({L".wav", L".aif"});
        columns = app->GetEditor()->GetListHeaderView()->GetColumns();
        // A known sort state, so tests can see whether OK resets it or Cancel keeps it.
        columns->sortColumn = COLUMN_FILE_NAME;
        columns->sortOrder = 1;
    }

    void TearDown() override
    {
        // Tests here may switch the shared text table to another language; English is put back
        // before the next test's fixture loads it.
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        CommandBindings::TearDown();
    }

    // Runs the command with the dialog answered and edit typed before OK.
    void Run(const std::vector<CString>& answers, const std::function<void(CViewSettings&)>& edit = nullptr)
    {
        Answer(answers);
        // shown copies the settings before the edit, so it holds what the command handed to the
        // dialog, not what the dialog returned.
        prompt->m_viewSettingsEdit = [this, edit](CViewSettings& settings) {
            shown = settings;
            if (edit) edit(settings);
        };
        app->ShowViewSettings(0);
    }

    CTreeView& Tree() { return *app->GetEditor()->GetTreeView(); }

    std::shared_ptr<CListColumns> columns;
    CViewSettings shown;
};

TEST_F(ViewSettingsCommand, CancelOrAnUnchangedOkLeaveEverything)
{
    const CColumnSets sets = app->GetEditor()->GetColumnSets();
    // Renamed first: a text reload would give the root its table name again, which the check below
    // would catch.
    app->GetContentRoot()->SetName(L"renamed");
    for (const wchar_t* answer : {L"cancel", L"ok"}) {
        Run({answer});
        EXPECT_EQ(std::vector<CString>{CString(L"view settings 0: ") + answer}, Record());
        // No text reload, no sort change, no question.
        EXPECT_EQ(CString(L"renamed"), app->GetContentRoot()->GetName()) << answer;
        EXPECT_EQ(COLUMN_FILE_NAME, columns->sortColumn) << answer;
        EXPECT_FALSE(Tree().GetShowItemCount());
        EXPECT_EQ(0, app->GetWaveformDrawType());
        EXPECT_EQ((std::set<CString>{L".aif", L".wav"}), app->GetExtensions());
        EXPECT_FALSE(sets != app->GetEditor()->GetColumnSets());
    }
    // What the dialog was given.
    EXPECT_EQ(0, shown.language);
    EXPECT_EQ(columns, shown.columns);
    EXPECT_EQ(app->GetExtensions(), shown.extensions);
    EXPECT_FALSE(sets != shown.columnSets);
}

TEST_F(ViewSettingsCommand, OkHandsEachChangeToItsOwner)
{
    Run({L"ok", L"no"}, [](CViewSettings& settings) {
        settings.language = 1;
        settings.showItemCount = true;
        settings.itemCountType = ITEM_COUNT_ALL;
        settings.waveformDrawType = 1;
        CColumnSet general = settings.columnSets.Get(CString());
        std::swap(general[0], general[1]);
        settings.columnSets.Set(CString(), general);
        settings.extensions.insert(L".MP3");
    });
    EXPECT_EQ(1, texts.language);
    // Language 1 reloaded the table, and the content root took that language's name.
    EXPECT_EQ(CString(L"MYコンテンツ"), app->GetContentRoot()->GetName());
    EXPECT_TRUE(Tree().GetShowItemCount());
    EXPECT_EQ(ITEM_COUNT_ALL, Tree().GetItemCountType());
    EXPECT_EQ(1, app->GetWaveformDrawType());
    // The changed column order cleared the sort column but kept the sort order.
    EXPECT_EQ(COLUMN_NONE, columns->sortColumn);
    EXPECT_EQ(1, columns->sortOrder);
    // The default general set's second column is now first in the editor, so the swap reached the
    // editor.
    EXPECT_EQ(CColumnSets().Get(CString())[1].type, app->GetEditor()->GetColumnSets().Get(CString())[0].type);
    // ".MP3" is stored in lower case beside the earlier two.
    EXPECT_EQ((std::set<CString>{L".aif", L".mp3", L".wav"}), app->GetExtensions());
    ASSERT_EQ(2u, Record().size());
    // The new extension led to one question, answered No.
    EXPECT_EQ(L"question: " + texts[99][28] + L" -> no", Record()[1]);
}

TEST_F(ViewSettingsCommand, OnlyANewExtensionAsksAndYesUpdatesTheDatabase)
{
    const struct {
        const wchar_t* added;
        const wchar_t* answer;
        std::vector<CString> asked; // after the dialog's line
    } cases[] = {
        {L".WAV", L"yes", {}},
        {L".flac", L"no", {texts[99][28]}},
        {L".ogg", L"yes", {texts[99][28], texts[99][50]}},
    };
    for (const auto& test : cases) {
        // The trailing "no" answers any follow-up question the Yes might bring.
        Run({L"ok", test.answer, L"no"}, [&](CViewSettings& settings) { settings.extensions.insert(test.added); });
        std::vector<CString> asked;
        for (size_t i = 1; i < Record().size(); ++i)
            asked.push_back(Record()[i].Mid(10, Record()[i].ReverseFind(L'-') - 11));
        EXPECT_EQ(test.asked, asked) << test.added;
    }
}

TEST_F(ViewSettingsCommand, TheMenuOpensTheGeneralPageAndTheColumnsButtonTheColumnPage)
{
    Answer({L"cancel", L"cancel"});
    Command(ID_VIEW_SETTING);
    app->GetEditor()->OnColumnsClick();
    // The menu command opens page 0 and the columns button opens page 1.
    EXPECT_EQ((std::vector<CString>{L"view settings 0: cancel", L"view settings 1: cancel"}), Record());
}

} // namespace
