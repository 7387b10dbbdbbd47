/*
 * Checks the two ways of moving files and folders: one file at a time through
 * CMoverFileOperations, and through the shell with CShellFileOperations and the MovedByShell check
 * made after a shell move. Each test gets a new temporary tree: src holding two sounds and the
 * nested Drums\Snares folders, and an empty dst. Error boxes are recorded rather than shown, and
 * the English texts are loaded first, so the tests can compare the boxes' exact wording. The first
 * test expects the factory to choose the one-by-one form, because the tests run on Wine.
 */
#include "FileOperations.h"
#include "MoverFileOperations.h"
#include "ShellFileOperations.h"

#include "Files.h"
#include "TempFolder.h"
#include "TextTable.h"

#include "CStringPrint.h"
#include "DiskState.h"
#include "ErrorBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

// SetUp runs before each test, and each test gets a fresh TempFolder, so files moved by one test
// never reach another.
class FileOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        // The parents come before their children in this list, because CreateDirectoryW makes only
        // the last folder of a path.
        for (const wchar_t* folder : {L"src", L"src\\Drums", L"src\\Drums\\Snares", L"dst"})
            ASSERT_TRUE(::CreateDirectoryW(root / folder, nullptr));
        for (const wchar_t* file : {L"src\\a.wav", L"src\\b.wav", L"src\\Drums\\kick.wav", L"src\\Drums\\Snares\\s.wav"})
            root.WriteFile(file, "x");
    }
    TempFolder root;
    ErrorBoxRecorder boxes;
};

TEST_F(FileOperations, TheProgramKnowsItRunsOnWine)
{
    EXPECT_TRUE(IsRunningOnWine());
    // CreateFileOperations is expected to pick the one-by-one mover when IsRunningOnWine is true.
    EXPECT_NE(nullptr, dynamic_cast<CMoverFileOperations*>(CreateFileOperations().get()));
}

TEST_F(FileOperations, OneByOneMovesAFolderWithItsContents)
{
    CMoverFileOperations operations;
    // The destination is the parent folder, so the moved folder arrives as dst\Drums with its
    // subfolder inside it.
    operations.MoveFolder(nullptr, root / L"src\\Drums", root / L"dst");
    EXPECT_TRUE(zel::FileExists(root / L"dst\\Drums\\kick.wav"));
    EXPECT_TRUE(zel::FileExists(root / L"dst\\Drums\\Snares\\s.wav"));
    EXPECT_FALSE(IsFolder(root / L"src\\Drums"));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FileOperations, OneByOneRefusesToMoveAFolderIntoItself)
{
    CMoverFileOperations operations;
    // Snares lies inside Drums, so this move is refused: s.wav stays where it was, and a single
    // box names the source folder after the fixed text.
    operations.MoveFolder(nullptr, root / L"src\\Drums", root / L"src\\Drums\\Snares");
    EXPECT_TRUE(zel::FileExists(root / L"src\\Drums\\Snares\\s.wav"));
    EXPECT_EQ(std::vector<CString>{L"Failed to move folder.\n\n" + root / L"src\\Drums"}, boxes.texts);
}

// Wine's shell refuses this move of several files.
TEST_F(FileOperations, OneByOneMovesSeveralFilesAndReportsTheOneHeldOpen)
{
    // The handle shares reading only, so b.wav cannot be moved while it is open.
    HANDLE held = ::CreateFileW(root / L"src\\b.wav", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    CMoverFileOperations operations;
    // a.wav still arrives after b.wav fails, so one failure does not stop the other files; only
    // b.wav is named in the error box.
    operations.MoveFiles(nullptr, {root / L"src\\a.wav", root / L"src\\b.wav"}, root / L"dst");
    ::CloseHandle(held);

    EXPECT_TRUE(zel::FileExists(root / L"dst\\a.wav"));
    EXPECT_TRUE(zel::FileExists(root / L"src\\b.wav"));
    EXPECT_FALSE(zel::FileExists(root / L"dst\\b.wav"));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"b.wav")) << boxes.texts[0];
}

TEST_F(FileOperations, RenamingMoveNumbersFilesWhoseNameIsTaken)
{
    // With a.wav and a (1).wav already in dst, the first a.wav becomes a (2) and the second
    // becomes a (3).
    root.WriteFile(L"dst\\a.wav", "old");
    root.WriteFile(L"dst\\a (1).wav", "old");
    root.WriteFile(L"src\\Drums\\a.wav", "second");
    CMoverFileOperations operations;
    const std::vector<CString> finals =
        operations.MoveFilesRenaming(nullptr, {root / L"src\\a.wav", root / L"src\\b.wav", root / L"src\\gone.wav",
                                               root / L"src\\Drums\\a.wav"},
                                     root / L"dst");
    // The results follow the order of the sources; the missing gone.wav leaves an empty string in
    // its place and produces the one error box.
    const std::vector<CString> expected = {root / L"dst\\a (2).wav", root / L"dst\\b.wav", CString(),
                                           root / L"dst\\a (3).wav"};
    EXPECT_EQ(expected, finals);
    EXPECT_TRUE(zel::FileExists(root / L"dst\\a (3).wav"));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"gone.wav"));
}

// The shell's own form works on Wine for one folder.
TEST_F(FileOperations, ShellMovesOneFolder)
{
    CShellFileOperations operations;
    operations.MoveFolder(nullptr, root / L"src\\Drums", root / L"dst");
    EXPECT_TRUE(zel::FileExists(root / L"dst\\Drums\\Snares\\s.wav"));
    EXPECT_FALSE(IsFolder(root / L"src\\Drums"));
}

// What the shell left behind decides whether a file counts as moved: the
// destination may be an older file of the same name that the trash held.
TEST_F(FileOperations, AFileMovedByTheShellHasArrivedAndLeftItsPlace)
{
    // Each case sets what is left at the source and what is found at the destination; only a file
    // at the destination, with nothing left at the source, counts as moved.
    enum Destination { NOTHING, A_FILE, A_FOLDER };
    const struct {
        const char* name;
        bool sourceLeft;
        Destination destination;
        bool moved;
    } cases[] = {
        {"moved", false, A_FILE, true},
        {"failed or cancelled over a name the trash holds", true, A_FILE, false},
        {"failed", true, NOTHING, false},
        {"gone from both places", false, NOTHING, false},
        {"a folder of that name", false, A_FOLDER, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, case1.wav, case2.wav and so on, so files written for
        // one case cannot affect the next.
        const CString name = L"case" + CString(std::to_wstring(++n).c_str()) + L".wav";
        const CString source = L"src\\" + name, destination = L"dst\\" + name;
        if (c.sourceLeft) root.WriteFile(source, "x");
        if (c.destination == A_FILE) root.WriteFile(destination, "x");
        if (c.destination == A_FOLDER) ASSERT_TRUE(::CreateDirectoryW(root / destination, nullptr));
        EXPECT_EQ(c.moved, MovedByShell(root / source, root / destination)) << c.name;
    }
}

} // namespace
