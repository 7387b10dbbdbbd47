/*
 * Tests CDiskJournal, which records moves and created folders, and its Undo, which turns them back
 * newest first. It also tests ReportUndo, which takes the journal back and adds the outcome to an
 * error list. Each test builds files in a TempFolder and records steps in the journal, sometimes
 * without doing them on disk. It then checks the disk, the journal and the error text.
 */
#include "DiskJournal.h"
#include "PathRename.h"

#include "Files.h"
#include "TempFolder.h"

#include "CStringPrint.h"
#include "DiskState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(DiskJournal, TakesBackMovesAndMadeFoldersNewestFirst)
{
    TempFolder root;
    root.WriteFile(L"kick.wav", "k");
    ASSERT_TRUE(::CreateDirectoryW(root / L"Drums", nullptr));
    root.WriteFile(L"Drums\\snare.wav", "s");

    CDiskJournal journal;
    ASSERT_TRUE(::CreateDirectoryW(root / L"Target", nullptr));
    journal.CreatedFolder(root / L"Target");
    ASSERT_TRUE(::MoveFileW(root / L"Drums", root / L"Target\\Drums"));
    journal.Moved(root / L"Drums", root / L"Target\\Drums");
    // The case-only rename is checked with ListedName because the file system matches names
    // without regard to case, so FileExists could not tell kick.wav from Kick.wav.
    ASSERT_TRUE(MovePath(root / L"kick.wav", root / L"Kick.wav"));
    ASSERT_EQ(CString(L"Kick.wav"), ListedName(root / L"kick.wav"));
    journal.Moved(root / L"kick.wav", root / L"Kick.wav");

    // Newest first: the rename is undone, then Drums leaves Target, and only then is Target empty
    // and removed; in the opposite order Target would still hold Drums.
    zel::CError errors;
    EXPECT_TRUE(journal.Undo(errors));
    EXPECT_EQ(CString(), errors.GetText());
    EXPECT_TRUE(journal.IsEmpty());
    EXPECT_EQ(CString(L"kick.wav"), ListedName(root / L"kick.wav"));
    EXPECT_TRUE(zel::FileExists(root / L"Drums\\snare.wav"));
    EXPECT_FALSE(IsFolder(root / L"Target"));
}

// A folder on another file system cannot be renamed back as a whole.
TEST(DiskJournal, TakesBackAFolderMovedToAnotherVolume)
{
    TempFolder here;
    wchar_t old[MAX_PATH + 1] = {};
    ::GetEnvironmentVariableW(L"TMP", old, MAX_PATH);
    ::SetEnvironmentVariableW(L"TMP", L"Z:\\dev\\shm\\");
    TempFolder other;
    ::SetEnvironmentVariableW(L"TMP", old);

    ASSERT_TRUE(::CreateDirectoryW(other / L"Drums", nullptr));
    ASSERT_TRUE(::CreateDirectoryW(other / L"Drums\\Snares", nullptr));
    other.WriteFile(L"Drums\\Snares\\snare.wav", "s");
    other.WriteFile(L"Drums\\kick.wav", "k");
    CDiskJournal journal;
    // The move is only recorded. The files were written straight into other as if the move had
    // happened, so Undo must bring the whole tree back across volumes and remove it there.
    journal.Moved(here / L"Drums", other / L"Drums");

    zel::CError errors;
    EXPECT_TRUE(journal.Undo(errors)) << errors.GetText();
    EXPECT_TRUE(zel::FileExists(here / L"Drums\\Snares\\snare.wav"));
    EXPECT_TRUE(zel::FileExists(here / L"Drums\\kick.wav"));
    EXPECT_FALSE(IsFolder(other / L"Drums"));
}

TEST(DiskJournal, AFolderThatReceivedFilesStays)
{
    TempFolder root;
    CDiskJournal journal;
    ASSERT_TRUE(::CreateDirectoryW(root / L"New folder", nullptr));
    journal.CreatedFolder(root / L"New folder");
    root.WriteFile(L"New folder\\mine.txt", "x");
    zel::CError errors;
    // Undo still succeeds when a folder it made is no longer empty; the folder and its new file
    // stay.
    EXPECT_TRUE(journal.Undo(errors));
    EXPECT_TRUE(zel::FileExists(root / L"New folder\\mine.txt"));
}

TEST(DiskJournal, SaysWhereAThingStaysWhenItsOldPlaceIsTaken)
{
    TempFolder root;
    root.WriteFile(L"b.wav", "moved");
    CDiskJournal journal;
    // a.wav is taken by a newcomer after the move, so the move cannot be reversed and the report
    // must name b.wav as the place where the file stays.
    journal.Moved(root / L"a.wav", root / L"b.wav");
    root.WriteFile(L"a.wav", "newcomer");

    zel::CError errors;
    ReportUndo(journal, errors);
    const CString text = errors.GetText();
    EXPECT_NE(-1, text.Find(L"could not be taken back")) << text;
    EXPECT_NE(-1, text.Find(root / L"b.wav")) << text;
    EXPECT_TRUE(zel::FileExists(root / L"b.wav"));
}

TEST(DiskJournal, ReportSaysTheChangeWasTakenBack)
{
    TempFolder root;
    root.WriteFile(L"b.wav", "moved");
    CDiskJournal journal;
    journal.Moved(root / L"a.wav", root / L"b.wav");
    zel::CError errors;
    errors.AddTail(L"Failed to update record.");
    // The journal's sentence follows the earlier error after a blank line.
    ReportUndo(journal, errors);
    EXPECT_EQ(CString(L"Failed to update record.\n\nThe change on disk was taken back."), errors.GetText());
    EXPECT_TRUE(zel::FileExists(root / L"a.wav"));

    // Nothing journaled: nothing said.
    zel::CError quiet;
    // The first ReportUndo emptied the journal, so this call adds no text.
    ReportUndo(journal, quiet);
    EXPECT_EQ(CString(), quiet.GetText());
}

} // namespace
