/*
 * Tests the trash commands: deleting folders and files into a trash folder, restoring them, and
 * emptying the trash. Each test checks the disk, the T_CONTENT rows, the trash can's own records
 * and the in-memory tree and items. The fixture builds a registered library on a temp disk and
 * points the trash can at a Trashes folder there. Prompts are answered from a script given to
 * Answer, and message boxes land in boxes.texts, which most tests expect to stay empty.
 * ReplacingMover swaps in file operations that answer Yes to every question, so a restore can
 * overwrite an existing file.
 */
#include "ContentFixture.h"

#include "BookmarkNode.h"

#include "DiskState.h"
#include "Files.h"
#include "MoverFileOperations.h"
#include "TrashCan.h"

#include <shlwapi.h>

#include <set>

namespace {

// Moves entries as the mover dialog does, answering Yes where a file would be replaced.
class ReplacingMover : public CMoverFileOperations {
public:
    // Runs the mover on the calling thread and ignores the window. An exception becomes a message
    // rather than propagating, and the partial result is still returned.
    CMoveFileResult MoveEntries(HWND, const std::vector<CMoveFileEntry>& job, zel::CError& messages) override
    {
        // Never set, so the mover is never asked to stop.
        std::atomic<bool> never{false};
        CFileMover mover(job, never, [](CFileMover::Question, const CString&, bool) {
            return CConfirmFileOperationDialog::ANSWER_YES;
        });
        try {
            mover.Run();
        } catch (const zel::CException& e) {
            messages.AddTail(e.Message());
        }
        return mover.GetResult();
    }
};

// Lib registered, with sub-folders Drums (kick, Snares\snare), Keys\Drums
// (tom), Loops\Drums (hat), Empty, a (kick), b (KICK), Keys (loop) and loop
// directly in it; the trash folder in the temp folder.
class TrashCommands : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        *app->GetTrashCan() = CTrashCan(disk / L"Trashes");
        for (const wchar_t* folder : {L"Lib", L"Lib\\Drums", L"Lib\\Drums\\Snares", L"Lib\\Keys", L"Lib\\Keys\\Drums",
                                      L"Lib\\Loops", L"Lib\\Loops\\Drums", L"Lib\\Empty", L"Lib\\a", L"Lib\\b"})
            MakeFolder(folder);
        for (const wchar_t* file : {L"Lib\\Drums\\kick.wav", L"Lib\\Drums\\Snares\\snare.wav", L"Lib\\Keys\\Drums\\tom.wav",
                                    L"Lib\\Loops\\Drums\\hat.wav", L"Lib\\a\\kick.wav", L"Lib\\b\\KICK.wav",
                                    L"Lib\\Keys\\loop.wav", L"Lib\\loop.wav"})
            WriteWav(file);
        // Registered only after every file exists, so the first scan sees them all.
        app->AddSoundFolder(disk / L"Lib");
        // Clears texts from setup so they never count as test messages.
        boxes.texts.clear();
    }

    // The SND_PATH of every T_CONTENT row.
    std::set<CString> Paths()
    {
        std::set<CString> paths;
        // Takes everything after a row's first blank. A row without a blank gives -1 from Find, so
        // Mid(0) keeps the whole row.
        for (const CString& row : Rows()) paths.insert(row.Mid(row.Find(L' ') + 1));
        return paths;
    }
    bool HasPath(const CString& path) { return Paths().count(path) != 0; }

    void RefuseRowUpdates()
    {
        // Any UPDATE of T_CONTENT now aborts, so a delete command fails at its database step after
        // the disk work.
        Exec(L"CREATE TRIGGER refuse BEFORE UPDATE ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    CTrashCan& Trash() { return *app->GetTrashCan(); }
    // The trash can's list item of an entry.
    ListItemPtr Entry(const CString& name)
    {
        // Linear search by entry name; returns an empty pointer when no entry matches.
        for (const ListItemPtr& item : Trash().GetRootItems())
            if (item->GetPath() == name) return item;
        return ListItemPtr();
    }
};

TEST_F(TrashCommands, FolderEntriesTakeTheFirstNameNeitherOnDiskNorKnown)
{
    Answer({L"yes", L"yes", L"yes"});
    // Selected first, so the test can check that deleting it moves the selection to the content
    // root.
    app->SelectNode(Node(L"Lib\\Drums"));
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\Drums\\Snares\\snare.wav"));
    EXPECT_FALSE(IsFolder(disk / L"Lib\\Drums"));
    EXPECT_FALSE(Node(L"Lib\\Drums"));
    EXPECT_EQ(TreeNodePtr(app->GetContentRoot()), app->GetSelectedNode());
    // The rows of the trashed sounds stay, with paths relative to the trash folder; registered
    // paths begin with "~\".
    EXPECT_TRUE(HasPath(L"Drums\\kick.wav") && HasPath(L"Drums\\Snares\\snare.wav"));
    // The lowercase "drums" finds the entry named "Drums", so the lookup ignores case.
    EXPECT_EQ(disk / L"Lib\\Drums", Trash().GetSourcePath(L"drums"));
    EXPECT_NE(std::string::npos, DumpTable(Db(), "T_XML").find("Drums"));
    EXPECT_FALSE(Item(L"Lib\\Drums\\kick.wav"));

    // The entry stays known after its folder went from the trash by other means.
    ASSERT_TRUE(::MoveFileW(disk / L"Trashes\\Drums", disk / L"Gone"));
    app->DeleteFolderToTrash(Node(L"Lib\\Keys\\Drums"));
    app->DeleteFolderToTrash(Node(L"Lib\\Loops\\Drums"));
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\Drums (1)\\tom.wav"));
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\Drums (2)\\hat.wav"));
    EXPECT_TRUE(HasPath(L"Drums (2)\\hat.wav"));
    // One question for each of the three deletes.
    ASSERT_EQ(3u, prompt->GetRecord().size());
    EXPECT_EQ(CString(L"question: Are you sure to delete \"Drums\" ? -> yes"), prompt->GetRecord()[0]);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(TrashCommands, RegisteredEmptyAndMissingFolders)
{
    const std::string before = Dump();
    Answer({L"yes", L"yes"});
    // Top(0) is the registered root itself. Deleting it asks nothing and changes nothing in the
    // database.
    app->DeleteFolderToTrash(Top(0));
    EXPECT_TRUE(prompt->GetRecord().empty());
    EXPECT_EQ(before, Dump());

    // An empty folder leaves the disk and the tree but adds no trash entry.
    app->DeleteFolderToTrash(Node(L"Lib\\Empty"));
    EXPECT_FALSE(IsFolder(disk / L"Lib\\Empty"));
    EXPECT_FALSE(Node(L"Lib\\Empty"));
    EXPECT_TRUE(Trash().GetEntries().empty());

    // The node's folder no longer exists. The command asks about it, drops tom's row and the node,
    // trashes nothing, and creates no trash folder.
    ASSERT_TRUE(::MoveFileW(disk / L"Lib\\Keys", disk / L"Away"));
    app->DeleteFolderToTrash(Node(L"Lib\\Keys\\Drums"));
    ASSERT_EQ(2u, prompt->GetRecord().size());
    EXPECT_EQ(0, prompt->GetRecord()[1].Find(L"question: File or folder not found.")) << prompt->GetRecord()[1];
    EXPECT_FALSE(HasPath(L"~\\Lib\\Keys\\Drums\\tom.wav"));
    EXPECT_FALSE(Node(L"Lib\\Keys\\Drums"));
    EXPECT_TRUE(Trash().GetEntries().empty());
    EXPECT_FALSE(IsFolder(disk / L"Trashes"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(TrashCommands, AFailedDeleteIsTakenBackOnDiskAndInMemory)
{
    RefuseRowUpdates();
    const std::string before = Dump();
    const CString memory = Memory();
    Answer({L"yes", L"yes"});
    // Both commands fail at the refused update. Each must undo its moves on disk and show a box
    // saying the change was taken back.
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    app->DeleteFilesToTrash({Item(L"Lib\\loop.wav")});
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\Drums\\Snares\\snare.wav"));
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\loop.wav"));
    EXPECT_FALSE(IsFolder(disk / L"Trashes\\Drums"));
    EXPECT_FALSE(zel::FileExists(disk / L"Trashes\\loop.wav"));
    EXPECT_TRUE(Trash().GetEntries().empty());
    ASSERT_EQ(2u, boxes.texts.size());
    for (const CString& text : boxes.texts) EXPECT_NE(-1, text.Find(L"was taken back")) << text;
}

TEST_F(TrashCommands, FilesTakeFreeNamesAndRepeatedOrTrashedOnesStay)
{
    // kick.wav and kick (1).wav already occupy the trash, so the first free name is kick (2).wav.
    MakeFolder(L"Trashes");
    disk.WriteFile(L"Trashes\\kick.wav", "x");
    disk.WriteFile(L"Trashes\\kick (1).wav", "x");
    // Holds a path relative to the trash folder, like an item already in the trash; the command
    // must leave it alone.
    auto trashed = std::make_shared<CListItem>();
    trashed->SetPath(L"old.wav");
    Answer({L"yes", L"yes", L"yes"});
    app->DeleteFilesToTrash({trashed, Item(L"Lib\\a\\kick.wav"), Item(L"Lib\\b\\KICK.wav")});
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\kick (2).wav"));
    // KICK.wav differs from kick.wav only in case. The test expects it to stay in place with its
    // row.
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\b\\KICK.wav"));
    EXPECT_TRUE(HasPath(L"kick (2).wav"));
    EXPECT_TRUE(HasPath(L"~\\Lib\\b\\KICK.wav"));
    EXPECT_EQ(disk / L"Lib\\a\\kick.wav", Trash().GetSourcePath(L"kick (2).wav"));
    EXPECT_FALSE(Item(L"Lib\\a\\kick.wav"));
    EXPECT_EQ(CString(L"old.wav"), trashed->GetPath());

    // A name the trash can knows is taken though its file has gone.
    app->DeleteFilesToTrash({Item(L"Lib\\loop.wav")});
    // Only the file is removed by hand. The trash can still knows the name loop.wav, so the next
    // loop.wav becomes loop (1).wav.
    ASSERT_TRUE(::DeleteFileW(disk / L"Trashes\\loop.wav"));
    app->DeleteFilesToTrash({Item(L"Lib\\Keys\\loop.wav")});
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\loop (1).wav"));
    EXPECT_EQ(disk / L"Lib\\Keys\\loop.wav", Trash().GetSourcePath(L"loop (1).wav"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(TrashCommands, RestoreBringsWholeEntriesBackUnderTheirFormerNames)
{
    MakeFolder(L"Trashes");
    // kick.wav already occupies the trash, so the library's kick goes in as kick (1).wav.
    disk.WriteFile(L"Trashes\\kick.wav", "x");
    const ListItemPtr kick = Item(L"Lib\\a\\kick.wav");
    Answer({L"yes", L"yes"});
    app->DeleteFilesToTrash({kick});
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    // The same item object now carries its name in the trash.
    ASSERT_EQ(CString(L"kick (1).wav"), kick->GetPath());

    // A sound inside a trashed folder does not go back alone.
    app->RestoreFromTrashCan({Trash().GetSoundItems()[1]});
    // The sound stays in the trashed folder: only whole entries go back.
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\Drums\\kick.wav"));

    // One file entry and one folder entry restored together, each to its former place.
    app->RestoreFromTrashCan({kick, Entry(L"Drums")});
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\a\\kick.wav"));
    EXPECT_TRUE(zel::FileExists(disk / L"Lib\\Drums\\Snares\\snare.wav"));
    EXPECT_TRUE(HasPath(L"~\\Lib\\a\\kick.wav"));
    EXPECT_TRUE(HasPath(L"~\\Lib\\Drums\\Snares\\snare.wav"));
    // The registration that received the folder was scanned again: the item is new, its row the same.
    ASSERT_TRUE(Item(L"Lib\\a\\kick.wav"));
    // The restored file reuses its old database row, though the list item is a new object.
    EXPECT_EQ(kick->databaseId, Item(L"Lib\\a\\kick.wav")->databaseId);
    EXPECT_TRUE(Node(L"Lib\\Drums\\Snares"));
    EXPECT_FALSE(Trash().Contains(L"Drums"));
    EXPECT_FALSE(Trash().Contains(L"kick (1).wav"));
    // All eight sounds are registered again.
    EXPECT_EQ(8u, Paths().size());
}

TEST_F(TrashCommands, RestoreWithoutFormerPathAsksWhereTo)
{
    MakeFolder(L"Trashes");
    disk.WriteFile(L"Trashes\\loose.wav", "x");
    auto loose = std::make_shared<CListItem>();
    loose->SetPath(L"loose.wav");
    const CString picked = disk / L"Picked";
    // Six answers for four restores: the first three leave the file (cancel, no, and yes followed
    // by a cancelled choice of folder). The fourth answers yes and then gives the folder, as the
    // count of six answers taken bears out.
    Answer({L"cancel", L"no", L"yes", L"cancel", L"yes", picked});
    for (int i = 0; i < 3; ++i) app->RestoreFromTrashCan({loose});
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\loose.wav"));
    app->RestoreFromTrashCan({loose});
    EXPECT_TRUE(zel::FileExists(picked + L"\\loose.wav"));
    EXPECT_EQ(CString(L"question: No destination found for a file.\n\nDo you want to select a destination? -> cancel"),
              prompt->GetRecord()[0]);
    EXPECT_EQ(6, prompt->GetAnswersTaken());
}

// Two entries from one place, each replacing what is there: one row for the file.
TEST_F(TrashCommands, RestoreReplacingFilesKeepsOneRowPerFile)
{
    // With this mover, restoring over an existing file answers Yes instead of asking.
    app->SetFileOperations(std::make_unique<ReplacingMover>());
    Answer({L"yes", L"yes"});
    const ListItemPtr first = Item(L"Lib\\loop.wav");
    app->DeleteFilesToTrash({first});
    // A new file at the same place plus a rescan gives a second item, so two trash entries come
    // from one source path.
    WriteWav(L"Lib\\loop.wav", 2000);
    app->UpdateDatabase({Top(0)});
    const ListItemPtr second = Item(L"Lib\\loop.wav");
    ASSERT_TRUE(second);
    app->DeleteFilesToTrash({second});
    WriteWav(L"Lib\\loop.wav", 3000);
    app->UpdateDatabase({Top(0)});
    ASSERT_EQ(CString(L"loop (1).wav"), second->GetPath());

    // Both entries go back to Lib\loop.wav, the second replacing the first.
    app->RestoreFromTrashCan({first, second});
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    int rows = 0;
    for (const CString& row : Rows())
        if (row.Find(L"~\\Lib\\loop.wav") >= 0) ++rows;
    // Only one row may remain for that path after the two replacements.
    EXPECT_EQ(1, rows);
    EXPECT_TRUE(Trash().GetEntries().empty());
    EXPECT_FALSE(zel::FileExists(disk / L"Trashes\\loop.wav"));
    ASSERT_TRUE(Item(L"Lib\\loop.wav"));
    // The item left is the one restored last.
    EXPECT_EQ(second, Item(L"Lib\\loop.wav"));
}

TEST_F(TrashCommands, EmptyingDeletesEverythingAndTheirRows)
{
    Answer({L"yes"});
    // An empty trash asks nothing.
    app->EmptyTrashCan();
    EXPECT_TRUE(prompt->GetRecord().empty());

    // One yes for each delete, then no to decline the first emptying and yes for the second.
    Answer({L"yes", L"yes", L"no", L"yes"});
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    app->DeleteFilesToTrash({Item(L"Lib\\loop.wav")});
    app->EmptyTrashCan();
    // Declining must leave the trash as it was.
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\loop.wav"));
    app->EmptyTrashCan();
    EXPECT_TRUE(zel::IsFolderEmpty(disk / L"Trashes"));
    EXPECT_TRUE(Trash().GetEntries().empty());
    EXPECT_TRUE(Trash().GetSoundItems().empty());
    // Eight sounds minus kick, snare and loop leave five rows.
    EXPECT_EQ(5u, Paths().size());
    EXPECT_EQ(std::string::npos, DumpTable(Db(), "T_XML").find("loop.wav"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
}

TEST_F(TrashCommands, EmptyingReportsWhatItCouldNotDeleteAndKeepsIt)
{
    Answer({L"yes", L"yes", L"yes"});
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    app->DeleteFilesToTrash({Item(L"Lib\\loop.wav")});
    // Held open without delete sharing, the file cannot go.
    HANDLE held = ::CreateFileW(disk / L"Trashes\\Drums\\Snares\\snare.wav", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // The handle must open, or the test would prove nothing about a file that cannot be deleted.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    app->EmptyTrashCan();
    ::CloseHandle(held);
    // Exactly one box, naming the file that could not go; everything else is deleted.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"snare.wav")) << boxes.texts[0];
    EXPECT_FALSE(zel::FileExists(disk / L"Trashes\\loop.wav"));
    EXPECT_FALSE(zel::FileExists(disk / L"Trashes\\Drums\\kick.wav"));
    EXPECT_TRUE(zel::FileExists(disk / L"Trashes\\Drums\\Snares\\snare.wav"));
    // The entry that holds it stays in the trash can, with the sound's row.
    EXPECT_EQ(1u, Trash().GetEntries().size());
    // The row of the held sound stays with its entry, while loop.wav's row is gone.
    EXPECT_TRUE(HasPath(L"Drums\\Snares\\snare.wav"));
    EXPECT_FALSE(HasPath(L"loop.wav"));
}

TEST_F(TrashCommands, TrashedSoundsLeaveTheirBookmarkFolders)
{
    auto folder = std::make_shared<CBookmarkNode>(1);
    folder->SetName(L"Favourites");
    app->GetBookmarkRoot()->AddChild(folder);
    const ListItemPtr loop = Item(L"Lib\\loop.wav");
    // Bookmarks three sounds; the two about to be trashed must leave the folder.
    app->AddItemsToBookmarkFolder({loop, Item(L"Lib\\Drums\\kick.wav"), Item(L"Lib\\a\\kick.wav")}, folder);
    Answer({L"yes", L"yes"});
    app->DeleteFilesToTrash({loop});
    app->DeleteFolderToTrash(Node(L"Lib\\Drums"));
    // Only the untouched kick remains, both in memory and in T_BOOKMARK.
    EXPECT_EQ(ListItemVector{Item(L"Lib\\a\\kick.wav")}, folder->members);
    // Counts rows straight from the database to confirm that removal from the folder reached
    // T_BOOKMARK.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare16_v2(Db().GetHandle(), L"SELECT COUNT(*) FROM T_BOOKMARK", -1, &statement, nullptr);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
    EXPECT_EQ(1, sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
}

} // namespace
