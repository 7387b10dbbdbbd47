/*
 * Tests the folder and file commands (create, rename, move a folder, move items) against a real
 * folder on disk, the database and the in-memory library at once. Each test starts from the
 * fixture's three registrations and compares Dump(), Memory() and Rows() snapshots taken before
 * and after a command. Refusals are checked through boxes.texts, the texts of the message boxes
 * the app showed, and boxes.owners. RefuseRowUpdates, or a trigger on T_XML, makes a database
 * write fail partway through, which checks that the disk change and the memory change are both
 * taken back.
 */
#include "ContentFixture.h"

#include "DiskState.h"
#include "Files.h"

#include <shlwapi.h>

#include <algorithm>

namespace {

// The names in a folder as it lists them.
std::vector<CString> Entries(const CString& folder)
{
    // FindFirstFileW on folder\* reports every entry, including the "." and ".." entries of a
    // non-root folder, and an unlistable folder gives an empty vector. Sorting lets two listings
    // compare equal whatever order the file system returned them in.
    std::vector<CString> names;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(folder + L"\\*", &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Drums (kick, Snares\snare) and Loops (loop), registered; Drums\Snares registered as well.
class FolderCommands : public ContentFixture {
protected:
    // Drums\Snares is registered after Drums, so the same folder appears twice in the content
    // tree: once as a child of Drums and once as its own registration.
    void SetUp() override
    {
        ContentFixture::SetUp();
        MakeFolder(L"Drums");
        MakeFolder(L"Drums\\Snares");
        MakeFolder(L"Loops");
        WriteWav(L"Drums\\kick.wav");
        WriteWav(L"Drums\\Snares\\snare.wav");
        WriteWav(L"Loops\\loop.wav");
        app->AddSoundFolder(disk / L"Drums");
        app->AddSoundFolder(disk / L"Loops");
        app->AddSoundFolder(disk / L"Drums\\Snares");
        // Registration may leave messages behind, and the tests count boxes from zero.
        boxes.texts.clear();
    }

    // A failing T_CONTENT write from now on.
    void RefuseRowUpdates()
    {
        // The trigger aborts every UPDATE of T_CONTENT, so any command that rewrites row paths
        // fails at its database step after it has already changed the disk.
        Exec(L"CREATE TRIGGER refuse BEFORE UPDATE ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

TEST_F(FolderCommands, CreateFolderNumbersNamesAndShowsInEveryRegistration)
{
    // The second create in the same folder finds "New folder" taken and numbers the name, which
    // gives "New folder (2)".
    app->CreateFolder(Node(L"Drums\\Snares"));
    app->CreateFolder(Node(L"Drums\\Snares"));
    EXPECT_TRUE(IsFolder(disk / L"Drums\\Snares\\New folder"));
    EXPECT_TRUE(IsFolder(disk / L"Drums\\Snares\\New folder (2)"));
    // Expected 2 because Drums\Snares is shown under Drums and again as its own registration, and
    // the new folder must appear under both.
    int shown = 0;
    for (const ContentNodePtr& node : CollectContentNodes(app->GetContentRoot()))
        if (node->GetName() == L"New folder (2)") ++shown;
    EXPECT_EQ(2, shown);
    EXPECT_NE(std::string::npos, DumpTable(Db(), "T_XML").find("New folder (2)"));
    // The last folder created becomes the selection, and a successful create shows no box.
    EXPECT_EQ(CString(L"New folder (2)"), app->GetSelectedNode()->GetName());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderCommands, ANewFolderWhoseSaveFailedLeavesNothingBehind)
{
    const CString memory = Memory();
    // Creating a folder saves the tree document to T_XML. Refusing that update makes the save
    // fail, and the folder just made on disk must be removed again.
    Exec(L"CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'refused'); END");
    app->CreateFolder(Node(L"Loops"));
    EXPECT_FALSE(IsFolder(disk / L"Loops\\New folder"));
    EXPECT_EQ(memory, Memory());
    EXPECT_EQ(1u, boxes.texts.size());
}

TEST_F(FolderCommands, CreateFolderInAFolderGoneFromDisk)
{
    ::MoveFileW(disk / L"Loops", disk / L"Elsewhere");
    // Loops was moved away on disk, so its node names a folder that no longer exists. The expected
    // text is compared word for word as the app shows it.
    app->CreateFolder(Node(L"Loops"));
    EXPECT_EQ(std::vector<CString>{L"Cannot not find folder 'Loops'"}, boxes.texts);
}

TEST_F(FolderCommands, RenamingARegisteredFolderCarriesPathsRowsAndEveryRegistration)
{
    // The leading and trailing spaces are trimmed, so the folder is renamed to "Beats".
    app->RenameContentFolder(Node(L"Drums"), L"  Beats ");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_TRUE(IsFolder(disk / L"Beats\\Snares"));
    // Both tree entries for Snares now end in ~\Beats\Snares. The folder-item keys are lowercased
    // paths with a trailing backslash, and they follow the rename too.
    EXPECT_EQ(CString(L"1 Beats ~\\Beats\n2 Snares ~\\Beats\\Snares\n1 Loops ~\\Loops\n1 Snares ~\\Beats\\Snares\n"
                      L"~\\beats\\: 1=~\\Beats\\kick.wav\n~\\beats\\snares\\: 2=~\\Beats\\Snares\\snare.wav\n"
                      L"~\\loops\\: 3=~\\Loops\\loop.wav\n"),
              Memory());
    EXPECT_EQ(std::vector<CString>({L"1 ~\\Beats\\kick.wav", L"2 ~\\Beats\\Snares\\snare.wav", L"3 ~\\Loops\\loop.wav"}),
              Rows());
}

TEST_F(FolderCommands, ACaseOnlyFolderRenameKeepsItsSounds)
{
    // Changing only the letter case must still rename on disk.
    app->RenameContentFolder(Node(L"Drums\\Snares"), L"SNARES");
    EXPECT_EQ(CString(L"SNARES"), ListedName(disk / L"Drums\\Snares"));
    // The key is looked up with the old-case path and still finds the one sound, so the key does
    // not depend on letter case.
    ASSERT_EQ(1u, app->GetFolderItemMap().count(zel::MakeFolderKey(disk / L"Drums\\Snares")));
    EXPECT_EQ(1u, app->GetFolderItemMap().at(zel::MakeFolderKey(disk / L"Drums\\Snares")).size());
    EXPECT_EQ(CString(L"2 ~\\Drums\\SNARES\\snare.wav"), Rows()[1]);
}

TEST_F(FolderCommands, UnusableNamesEndSilently)
{
    const std::string before = Dump();
    const CString memory = Memory();
    // Each name is dropped without a message: an empty or blank name, one containing a backslash,
    // "..", a trailing dot, or the folder's own name.
    for (const wchar_t* name : {L"", L"   ", L"a\\b", L"..", L"dot.", L"Drums"})
        app->RenameContentFolder(Node(L"Drums"), name);
    // Once the trailing space is trimmed, the new name equals the old one, so nothing happens.
    app->RenameFile(Item(L"Loops\\loop.wav"), L"loop.wav ");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
}

// A character the file system refuses: the box says why, and nothing is renamed.
TEST_F(FolderCommands, RefusedCharactersShowWhyOverTheMainWindow)
{
    const std::string before = Dump();
    const CString memory = Memory();
    // The listings of the disk root and of Drums are taken so that a half-done rename would show
    // up as a changed entry.
    const std::vector<CString> entries = Entries(disk.Path()), drums = Entries(disk / L"Drums");
    const std::vector<const wchar_t*> names = {L"a/b", L"x:", L"what?", L"st*r", L"\"quoted\"", L"a|b", L"tab\there"};
    for (const wchar_t* name : names) app->RenameContentFolder(Node(L"Drums"), name);
    app->RenameFile(Item(L"Loops\\loop.wav"), L"<loop>.wav");
    // Every refused character gives the same text: the heading followed by the system message for
    // ERROR_INVALID_NAME. That makes 8 boxes: 7 folder names plus the one file name.
    const CString expected = L"Cannot rename file or folder.\n\n" + zel::SysErrorMessage(ERROR_INVALID_NAME);
    ASSERT_EQ(names.size() + 1, boxes.texts.size());
    for (size_t i = 0; i < boxes.texts.size(); ++i) {
        EXPECT_EQ(expected, boxes.texts[i]);
        EXPECT_EQ(app->GetMainWindow(), boxes.owners[i]);
    }
    // If the main window were null, null owners would match it and the owner check would prove
    // nothing.
    EXPECT_NE(nullptr, app->GetMainWindow());
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_EQ(entries, Entries(disk.Path()));
    EXPECT_EQ(drums, Entries(disk / L"Drums"));
}

TEST_F(FolderCommands, RenameRefusesNamesTakenOnDiskOrInTheLibrary)
{
    // Loops exists on disk, so the file system refuses this rename and its message follows the
    // heading.
    app->RenameContentFolder(Node(L"Drums"), L"Loops");
    ::MoveFileW(disk / L"Loops", disk / L"Unplugged");
    // Loops is gone from disk now but is still registered, so the library refuses the name with
    // its own text.
    app->RenameContentFolder(Node(L"Drums"), L"Loops");
    WriteWav(L"Drums\\hat.wav");
    app->RenameFile(Item(L"Drums\\kick.wav"), L"hat.wav");
    ASSERT_EQ(3u, boxes.texts.size());
    EXPECT_EQ(0, boxes.texts[0].Find(L"Cannot rename file or folder.\n\n")) << boxes.texts[0];
    // The heading with its two line breaks is 31 characters, so a length above 32 means a message
    // follows it.
    EXPECT_GT(boxes.texts[0].GetLength(), 32);
    EXPECT_EQ(CString(L"A folder with the same name is already registered."), boxes.texts[1]);
    EXPECT_EQ(0, boxes.texts[2].Find(L"Cannot rename file or folder.")) << boxes.texts[2];
}

TEST_F(FolderCommands, RenameFileFollowsLetterCaseAndRefusesTrashedSounds)
{
    // The rename changes only the letter case, and the listed name on disk and the row path both
    // follow it.
    app->RenameFile(Item(L"Drums\\kick.wav"), L"Kick.wav");
    EXPECT_EQ(CString(L"Kick.wav"), ListedName(disk / L"Drums\\kick.wav"));
    EXPECT_EQ(CString(L"1 ~\\Drums\\Kick.wav"), Rows()[0]);
    // A fresh item whose path is a bare file name stands for a trashed sound. The rename leaves
    // its path as it is and shows no box.
    const ListItemPtr trashed = std::make_shared<CListItem>();
    trashed->SetPath(L"kick (1).wav");
    app->RenameFile(trashed, L"other.wav");
    EXPECT_EQ(CString(L"kick (1).wav"), trashed->GetPath());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderCommands, AFailedRenameIsTakenBackOnDiskAndInMemory)
{
    RefuseRowUpdates();
    const std::string before = Dump();
    const CString memory = Memory();
    // Both renames fail at the T_CONTENT update after renaming on disk. The disk rename is undone
    // and memory is restored, and each command shows one box saying its change was taken back.
    app->RenameContentFolder(Node(L"Drums"), L"Beats");
    app->RenameFile(Item(L"Loops\\loop.wav"), L"groove.wav");
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_TRUE(IsFolder(disk / L"Drums\\Snares"));
    EXPECT_FALSE(IsFolder(disk / L"Beats"));
    EXPECT_TRUE(zel::FileExists(disk / L"Loops\\loop.wav"));
    ASSERT_EQ(2u, boxes.texts.size());
    for (const CString& text : boxes.texts) EXPECT_NE(-1, text.Find(L"was taken back")) << text;
}

TEST_F(FolderCommands, MovingASubFolderIntoAnotherRegistration)
{
    // Moving Drums\Snares into Loops also moves its separate registration, and its sound's row
    // path changes to ~\Loops\Snares.
    app->MoveContentFolder(Node(L"Drums\\Snares"), Node(L"Loops"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_TRUE(zel::FileExists(disk / L"Loops\\Snares\\snare.wav"));
    // The registration of the moved folder itself follows it.
    EXPECT_EQ(CString(L"1 Drums ~\\Drums\n1 Loops ~\\Loops\n2 Snares ~\\Loops\\Snares\n1 Snares ~\\Loops\\Snares\n"
                      L"~\\drums\\: 1=~\\Drums\\kick.wav\n~\\loops\\: 3=~\\Loops\\loop.wav\n"
                      L"~\\loops\\snares\\: 2=~\\Loops\\Snares\\snare.wav\n"),
              Memory());
    EXPECT_EQ(CString(L"2 ~\\Loops\\Snares\\snare.wav"), Rows()[1]);
}

TEST_F(FolderCommands, FolderMoveRefusals)
{
    // An empty Loops\Snares blocks the first move with the "same name" box.
    MakeFolder(L"Loops\\Snares");
    app->MoveContentFolder(Node(L"Drums\\Snares"), Node(L"Loops"));
    ::RemoveDirectoryW(disk / L"Loops\\Snares");
    // The blocking folder was removed first, so moving the registered Loops into Drums goes
    // through without a box, as the Drums\Loops check shows.
    app->MoveContentFolder(Node(L"Loops"), Node(L"Drums"));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(CString(L"Failed to move folder.\n\nA file or folder with the same name already exists."), boxes.texts[0]);
    EXPECT_TRUE(IsFolder(disk / L"Drums\\Loops"));
}

TEST_F(FolderCommands, AFailedFolderMoveIsTakenBack)
{
    RefuseRowUpdates();
    const std::string before = Dump();
    const CString memory = Memory();
    // The move is undone on disk after the row update fails, so the sound is back under Drums and
    // Loops has no Snares.
    app->MoveContentFolder(Node(L"Drums\\Snares"), Node(L"Loops"));
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_TRUE(zel::FileExists(disk / L"Drums\\Snares\\snare.wav"));
    EXPECT_FALSE(IsFolder(disk / L"Loops\\Snares"));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"was taken back")) << boxes.texts[0];
}

TEST_F(FolderCommands, MovingItemsAndTheirRefusals)
{
    // Registering Loops again picks up the new kick.wav. The box count is then reset so only the
    // moves count.
    WriteWav(L"Loops\\kick.wav");
    app->AddSoundFolder(disk / L"Loops");
    boxes.texts.clear();
    const std::string before = Dump();
    // Refused because Loops already holds a kick.wav.
    app->MoveItemsToFolder(Node(L"Loops"), {Item(L"Drums\\kick.wav")});
    // Two items with the same file name cannot go into one folder, so the move is refused before
    // anything moves.
    app->MoveItemsToFolder(Node(L"Drums\\Snares"), {Item(L"Drums\\kick.wav"), Item(L"Loops\\kick.wav")});
    ::DeleteFileW(disk / L"Loops\\loop.wav");
    // loop.wav was deleted on disk, so its move fails with "not found". None of the three moves
    // changes the database.
    app->MoveItemsToFolder(Node(L"Drums"), {Item(L"Loops\\loop.wav")});
    EXPECT_EQ(before, Dump());
    ASSERT_EQ(3u, boxes.texts.size());
    EXPECT_EQ(CString(L"Failed to move file.\n\nA file or folder with the same name already exists.\n\nkick.wav"),
              boxes.texts[0]);
    EXPECT_EQ(CString(L"Failed to move file.\n\nDuplicated name exists.\n\nkick.wav"), boxes.texts[1]);
    EXPECT_EQ(CString(L"Failed to move file.\n\nFile or folder not found.\n\nloop.wav"), boxes.texts[2]);
}

// The mover says which file it could not move; the others arrive.
TEST_F(FolderCommands, MovingItemsWithOneHeldOpen)
{
    WriteWav(L"Drums\\hat.wav");
    app->AddSoundFolder(disk / L"Drums");
    boxes.texts.clear();
    // The handle grants only FILE_SHARE_READ, so a move of hat.wav is refused while it is open,
    // and kick.wav must still move.
    HANDLE held = ::CreateFileW(disk / L"Drums\\hat.wav", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    app->MoveItemsToFolder(Node(L"Loops"), {Item(L"Drums\\kick.wav"), Item(L"Drums\\hat.wav")});
    ::CloseHandle(held);
    EXPECT_TRUE(zel::FileExists(disk / L"Loops\\kick.wav"));
    EXPECT_TRUE(zel::FileExists(disk / L"Drums\\hat.wav"));
    // Item finds an entry at both places: kick.wav at its new folder and hat.wav at its old one.
    EXPECT_TRUE(Item(L"Loops\\kick.wav"));
    EXPECT_TRUE(Item(L"Drums\\hat.wav"));
    EXPECT_EQ(CString(L"1 ~\\Loops\\kick.wav"), Rows()[0]);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"hat.wav"));
}

TEST_F(FolderCommands, AFailedItemMoveIsTakenBack)
{
    RefuseRowUpdates();
    const std::string before = Dump();
    const CString memory = Memory();
    // The file is moved back after the row update fails, and the one box reports the failure.
    app->MoveItemsToFolder(Node(L"Loops"), {Item(L"Drums\\kick.wav")});
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_TRUE(zel::FileExists(disk / L"Drums\\kick.wav"));
    EXPECT_FALSE(zel::FileExists(disk / L"Loops\\kick.wav"));
    ASSERT_EQ(1u, boxes.texts.size());
}

} // namespace
