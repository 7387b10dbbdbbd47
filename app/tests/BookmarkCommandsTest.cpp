/*
 * Runs the application's bookmark commands against a stored database and checks the result both in
 * memory and on disk. Bookmark folders are nodes under the bookmark root. On disk, members are
 * rows of T_BOOKMARK, read as "folder:content", and the tree is searched in a dump of T_XML.
 * Triggers that refuse every insert and update on T_XML make each save fail. Those cases show that
 * a failed command leaves memory and rows as they were and records one error box. Scripted answers
 * and a typed dialog name stand in for the user.
 */
#include "ContentFixture.h"

#include "BookmarkBarItems.h"
#include "BookmarkNode.h"
#include "DialogTestSupport.h"
#include "TextInputDialog.h"
#include "ViewHost.h"

#include <functional>

namespace {

// The smallest icon file there is: one 1x1 image of 32 bits.
std::string TinyIcon()
{
    std::string bytes;
    // Both helpers copy the value's bytes as they lie in memory, so the file takes the byte order
    // of the little-endian machines Windows runs on.
    auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    put16(0), put16(1), put16(1);
    bytes += std::string("\x01\x01\x00\x00", 4);
    put16(1), put16(32), put32(40 + 4 + 4), put32(22);
    put32(40), put32(1), put32(2), put16(1), put16(32), put32(0), put32(0), put32(0), put32(0), put32(0), put32(0);
    put32(0xFF336699), put32(0);
    return bytes;
}

// Lib registered with a.wav, b.wav and c.wav; bookmark folders made by the tests.
class BookmarkCommands : public ContentFixture {
protected:
    // Lib is created with three WAV files and registered, and items a, b and c are looked up by
    // path.
    void SetUp() override
    {
        ContentFixture::SetUp();
        MakeFolder(L"Lib");
        for (const wchar_t* file : {L"Lib\\a.wav", L"Lib\\b.wav", L"Lib\\c.wav"}) WriteWav(file);
        app->AddSoundFolder(disk / L"Lib");
        a = Item(L"Lib\\a.wav");
        b = Item(L"Lib\\b.wav");
        c = Item(L"Lib\\c.wav");
        // Clears the boxes recorded so far, so each test counts only the boxes raised by its own
        // commands.
        boxes.texts.clear();
    }

    // Adds the node in memory only and saves nothing: Drums is missing from the stored tree until
    // a command saves it. A bar index of 0 means the folder is not on the bar.
    std::shared_ptr<CBookmarkNode> Folder(int id, const wchar_t* name, int barIndex = 0)
    {
        auto folder = std::make_shared<CBookmarkNode>(id);
        folder->SetName(name);
        folder->barItemIndex = barIndex;
        app->GetBookmarkRoot()->AddChild(folder);
        return folder;
    }

    // "folder:content" of every T_BOOKMARK row, in row order.
    std::vector<CString> BookmarkRows()
    {
        std::vector<CString> rows;
        sqlite3_stmt* statement = nullptr;
        // Ordering by ID gives the rows in insertion order, which the move test relies on.
        sqlite3_prepare16_v2(Db().GetHandle(), L"SELECT FOLDER_ID, CONTENT_ID FROM T_BOOKMARK ORDER BY ID", -1,
                             &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            CString row;
            row.Format(L"%d:%lld", sqlite3_column_int(statement, 0),
                       static_cast<long long>(sqlite3_column_int64(statement, 1)));
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // Uses the same "folder:content" format as BookmarkRows, so expected and stored rows compare
    // as strings.
    CString Row(int folder, const ListItemPtr& item)
    {
        CString row;
        row.Format(L"%d:%lld", folder, static_cast<long long>(item->databaseId));
        return row;
    }

    std::string StoredTree() { return DumpTable(Db(), "T_XML"); }

    // Only inserts and updates on T_XML abort, with the message 'refused'. Any later save of the
    // bookmark tree therefore fails.
    void RefuseDocumentWrites()
    {
        Exec(L"CREATE TRIGGER refuse_insert BEFORE INSERT ON T_XML BEGIN SELECT RAISE(ABORT, 'refused'); END");
        Exec(L"CREATE TRIGGER refuse_update BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // Runs the new bar folder command, typing name into its dialog and
    // confirming it; an empty name cancels the dialog.
    std::shared_ptr<CBookmarkNode> NewBarFolder(const CString& name)
    {
        std::shared_ptr<CBookmarkNode> folder;
        // The second lambda is polled while the command's dialog is open.
        DialogTest::WhileOpen([&] { folder = app->NewBookmarkBarFolder(); },
                              [&] {
                                  const HWND dialog = DialogTest::Find(CString(), app->GetMainForm().m_hWnd);
                                  // Returning false means the dialog is not open yet.
                                  if (!dialog) return false;
                                  ::SetDlgItemTextW(dialog, CTextInputDialog::IDC_TEXT, name);
                                  ::PostMessageW(dialog, WM_COMMAND, name.IsEmpty() ? IDCANCEL : IDOK, 0);
                                  return true;
                              });
        return folder;
    }

    // What the bookmark bar paints now.
    std::vector<uint32_t> BarPicture() { return ViewHost::Paint(*app->GetEditor()->GetBookmarkBar()).rgb; }

    ListItemPtr a, b, c;
};

// The ids in use are 1, 2 and 4, so the new folder takes 3.
TEST_F(BookmarkCommands, ANewFolderTakesTheSmallestFreeIdAndIsStored)
{
    Folder(1, L"One");
    Folder(2, L"Two");
    Folder(4, L"Four");
    const auto folder = app->NewBookmarkFolder(app->GetBookmarkRoot());
    ASSERT_TRUE(folder);
    EXPECT_EQ(3, folder->id);
    EXPECT_EQ(CString(L"New folder"), folder->GetName());
    EXPECT_NE(std::string::npos, StoredTree().find("New folder"));

    // After this, a new folder whose save fails leaves no child behind, keeps the root at four
    // folders and records exactly one box.
    RefuseDocumentWrites();
    EXPECT_FALSE(app->NewBookmarkFolder(folder));
    EXPECT_EQ(0, folder->GetChildCount());
    EXPECT_EQ(4, app->GetBookmarkRoot()->GetChildCount());
    EXPECT_EQ(1u, boxes.texts.size());
}

// A new bar folder takes the typed name, the smallest free id and the last
// place on the bar; rows still stored under that id (of a folder that went
// from memory only) do not become its members. Cancel makes nothing.
TEST_F(BookmarkCommands, ANewBarFolderStandsLastOnTheBarWithoutLeftOverRows)
{
    Folder(1, L"Drums", 1);
    // Gone's members are stored as rows under id 2. Gone is then removed from memory only, so its
    // rows stay.
    const auto gone = Folder(2, L"Gone");
    Folder(3, L"Keys", 2);
    app->AddItemsToBookmarkFolder({a, b}, gone);
    gone->RemoveFromParent();

    const auto loops = NewBarFolder(L"Loops");
    ASSERT_TRUE(loops);
    // Id 2 is free in memory again, so the new folder reuses it.
    EXPECT_EQ(2, loops->id);
    EXPECT_EQ(CString(L"Loops"), loops->GetName());
    // One past the highest bar index in use, which is Keys at 2.
    EXPECT_EQ(3, loops->barItemIndex);
    EXPECT_EQ(TreeNodePtr(app->GetBookmarkRoot()), loops->GetParent());
    EXPECT_NE(std::string::npos, StoredTree().find("Loops"));
    // The rows left under id 2 were deleted rather than handed to the new folder.
    EXPECT_TRUE(BookmarkRows().empty());

    EXPECT_FALSE(NewBarFolder(CString()));
    // Cancelling leaves three folders: Drums, Keys and Loops.
    EXPECT_EQ(3, app->GetBookmarkRoot()->GetChildCount());
    EXPECT_TRUE(boxes.texts.empty());
}

// Each bookmark command that changes what the bar shows shows it at once.
TEST_F(BookmarkCommands, TheBarShowsEachCommandsResultAtOnce)
{
    const auto drums = Folder(1, L"Drums", 1);
    const auto keys = Folder(2, L"Keys", 2);
    const auto pads = Folder(3, L"Pads");
    const CString icon = disk.WriteFile(L"keys.ico", TinyIcon());
    // The delete command at the end of the list asks a question, and this answer confirms it.
    Answer({L"yes"});
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"new bar folder", [&] { NewBarFolder(L"Loops"); }},
        {"rename", [&] { app->RenameBookmarkFolder(L"Kicks", drums); }},
        {"onto the bar", [&] { app->UpdateBookmarkFolder(L"Pads", true, pads); }},
        {"off the bar", [&] { app->UpdateBookmarkFolder(L"Pads", false, pads); }},
        {"own icon", [&] { app->SetBookmarkFolderIcon(keys, icon); }},
        {"icon reset", [&] { app->ResetBookmarkFolderIcon(keys); }},
        {"reorder", [&] { app->MoveBookmarkBarItem(keys, 0); }},
        {"delete", [&] { app->DeleteBookmarkFolder(drums); }},
    };
    // The commands run in order, each on the state the previous one left. Each must change the
    // painted bar at once.
    for (const auto& command : commands) {
        const std::vector<uint32_t> before = BarPicture();
        command.run();
        EXPECT_NE(before, BarPicture()) << command.name;
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(BookmarkCommands, FoldersMoveNeitherIntoThemselvesNorOntoTheirParent)
{
    const auto drums = Folder(1, L"Drums");
    const auto kicks = Folder(2, L"Kicks");
    kicks->RemoveFromParent();
    drums->AddChild(kicks);
    // These three calls try to move a folder into itself, into its own child, and onto the parent
    // it already has. None of them changes anything or saves.
    app->MoveBookmarkFolder(drums, drums);
    app->MoveBookmarkFolder(drums, kicks);
    app->MoveBookmarkFolder(kicks, drums);
    // Drums never reached the stored tree, which proves no save happened.
    EXPECT_EQ(std::string::npos, StoredTree().find("Drums"));
    EXPECT_EQ(TreeNodePtr(drums), kicks->GetParent());

    const auto loops = Folder(3, L"Loops");
    app->MoveBookmarkFolder(drums, loops);
    EXPECT_EQ(TreeNodePtr(loops), drums->GetParent());
    EXPECT_NE(std::string::npos, StoredTree().find("Drums"));
}

TEST_F(BookmarkCommands, RenameAndBarPresence)
{
    const auto drums = Folder(1, L"Drums");
    Folder(2, L"Keys", 1);
    // An empty name is ignored and not saved.
    app->RenameBookmarkFolder(L"", drums);
    EXPECT_EQ(std::string::npos, StoredTree().find("Drums"));
    app->RenameBookmarkFolder(L"drums", drums);
    EXPECT_NE(std::string::npos, StoredTree().find("drums"));

    // Putting a folder on the bar gives it the place after Keys, at 1. Taking it off sets 0, and
    // putting it back gives 2 again.
    app->UpdateBookmarkFolder(L"drums", true, drums);
    EXPECT_EQ(2, drums->barItemIndex);
    app->UpdateBookmarkFolder(L"drums", false, drums);
    EXPECT_EQ(0, drums->barItemIndex);
    app->UpdateBookmarkFolder(L"drums", true, drums);
    EXPECT_EQ(2, drums->barItemIndex);
    EXPECT_TRUE(boxes.texts.empty());
}

// The third of five bar items dropped on each gap.
TEST_F(BookmarkCommands, BarItemsReorderByGap)
{
    const struct {
        int gap;
        const wchar_t* order;
    } cases[] = {{0, L"CABDE"}, {1, L"ACBDE"}, {2, L"ABCDE"}, {3, L"ABCDE"}, {4, L"ABDCE"}, {5, L"ABDEC"}};
    for (const auto& test : cases) {
        // The children are copied first, because removing nodes changes the root's own list.
        for (const TreeNodePtr& child : TreeNodeVector(app->GetBookmarkRoot()->GetChildren())) child->RemoveFromParent();
        std::vector<std::shared_ptr<CBookmarkNode>> folders;
        for (int i = 0; i < 5; ++i) folders.push_back(Folder(i + 1, CString(static_cast<wchar_t>(L'A' + i)), 2 * i + 2));
        app->MoveBookmarkBarItem(folders[2], test.gap);
        BookmarkNodeVector items;
        // Fills items in bar order, from which the names and indexes are read.
        GetBookmarkBarItems(app->GetBookmarkRoot(), items);
        CString order, indexes;
        for (const auto& item : items) {
            order += item->GetName();
            indexes.AppendFormat(L"%d", item->barItemIndex);
        }
        EXPECT_EQ(CString(test.order), order) << test.gap;
        // Only a real move renumbers (and saves).
        EXPECT_EQ(CString(test.gap == 2 || test.gap == 3 ? L"246810" : L"12345"), indexes) << test.gap;
    }
}

// a is added once, whether it repeats within one call or across calls. Neither the item treated as
// trashed (a bare name with id 99) nor the unstored file x.wav is added.
TEST_F(BookmarkCommands, MembersAreAddedOnceAndNeverFromTheTrash)
{
    const auto drums = Folder(1, L"Drums");
    const auto keys = Folder(2, L"Keys");
    auto trashed = std::make_shared<CListItem>();
    trashed->SetPath(L"kick (1).wav");
    trashed->databaseId = 99;
    auto unstored = std::make_shared<CListItem>();
    unstored->SetPath(disk / L"Lib\\x.wav");
    app->AddItemsToBookmarkFolder({a, b, a, trashed, unstored}, drums);
    app->AddItemsToBookmarkFolder({a, c}, drums);
    EXPECT_EQ((ListItemVector{a, b, c}), drums->members);
    EXPECT_EQ((std::vector<CString>{Row(1, a), Row(1, b), Row(1, c)}), BookmarkRows());

    // Answers are used in order: the first removal is declined and keeps all three members, and
    // the second is confirmed.
    Answer({L"no", L"yes"});
    app->RemoveItemsFromBookmarkFolder({a}, drums);
    EXPECT_EQ(3u, drums->members.size());
    app->RemoveItemsFromBookmarkFolder({a}, drums);
    EXPECT_EQ((ListItemVector{b, c}), drums->members);

    app->AddItemsToBookmarkFolder({c}, keys);
    // c is already in Keys, so it is not added twice. b is appended after it, and Drums ends
    // empty.
    app->MoveItemsToBookmarkFolder({b, c}, drums, keys);
    EXPECT_TRUE(drums->members.empty());
    EXPECT_EQ((ListItemVector{c, b}), keys->members);
    EXPECT_EQ((std::vector<CString>{Row(2, c), Row(2, b)}), BookmarkRows());
    EXPECT_TRUE(boxes.texts.empty());
}

// Both failed saves restore the members in memory. The T_BOOKMARK rows also stay as they were,
// although the triggers guard only T_XML. Each failure records one box.
TEST_F(BookmarkCommands, AFailedMemberChangePutsTheMembersBack)
{
    const auto drums = Folder(1, L"Drums");
    app->AddItemsToBookmarkFolder({a}, drums);
    RefuseDocumentWrites();
    app->AddItemsToBookmarkFolder({b}, drums);
    Answer({L"yes"});
    app->RemoveItemsFromBookmarkFolder({a}, drums);
    EXPECT_EQ(ListItemVector{a}, drums->members);
    EXPECT_EQ(std::vector<CString>{Row(1, a)}, BookmarkRows());
    EXPECT_EQ(2u, boxes.texts.size());
}

TEST_F(BookmarkCommands, DeletingAFolderTakesTheRowsOfItsWholeSubtree)
{
    const auto drums = Folder(1, L"Drums");
    const auto kicks = Folder(2, L"Kicks");
    const auto keys = Folder(3, L"Keys");
    kicks->RemoveFromParent();
    drums->AddChild(kicks);
    app->AddItemsToBookmarkFolder({a}, drums);
    app->AddItemsToBookmarkFolder({b}, kicks);
    app->AddItemsToBookmarkFolder({c}, keys);
    app->SelectNode(kicks);
    Answer({L"yes", L"yes"});
    // Deleting the bookmark root is refused without asking, so the prompt's record stays empty.
    app->DeleteBookmarkFolder(app->GetBookmarkRoot());
    EXPECT_TRUE(prompt->GetRecord().empty());
    // Deleting Drums also takes the rows of its child Kicks, while Keys keeps its row. The
    // selected Kicks was inside the deleted subtree, so the selection falls back to the bookmark
    // root.
    app->DeleteBookmarkFolder(drums);
    EXPECT_EQ(std::vector<CString>{Row(3, c)}, BookmarkRows());
    EXPECT_EQ(1, app->GetBookmarkRoot()->GetChildCount());
    EXPECT_EQ(TreeNodePtr(app->GetBookmarkRoot()), app->GetSelectedNode());
}

TEST_F(BookmarkCommands, FolderIconsAreCheckedAndKeptAsStored)
{
    const auto drums = Folder(1, L"Drums");
    const CString icon = disk.WriteFile(L"drums.ico", TinyIcon());
    const CString text = disk.WriteFile(L"text.ico", "not an icon");
    // A file that does not load as an icon is refused. The folder's icon stays empty, and the box
    // starts with the message followed by the file's path.
    app->SetBookmarkFolderIcon(drums, text);
    EXPECT_TRUE(drums->GetIconFile().IsEmpty());
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(0, boxes.texts[0].Find(L"Failed to load icon from the file.\n" + text + L"\n")) << boxes.texts[0];

    app->SetBookmarkFolderIcon(drums, icon);
    EXPECT_EQ(icon, drums->GetIconFile());
    // The icon is saved by its file path in the stored tree.
    EXPECT_NE(std::string::npos, StoredTree().find("drums.ico"));
    RefuseDocumentWrites();
    // With saves refused, resetting the icon keeps the stored icon in memory and records a second
    // box.
    app->ResetBookmarkFolderIcon(drums);
    EXPECT_EQ(icon, drums->GetIconFile());
    EXPECT_EQ(2u, boxes.texts.size());
}

} // namespace
