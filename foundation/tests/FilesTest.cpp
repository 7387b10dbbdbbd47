/*
 * Checks the file helpers against a throwaway TempFolder: which paths count as existing files or
 * empty folders, how ForceDirectories creates and reports parent folders and where it stops, and
 * what ExePath returns. ReadGrowingPath is driven with fake readers, so a path longer than
 * MAX_PATH can be tested without a real module at that location.
 */
#include "Error.h"
#include "Files.h"
#include "Path.h"
#include "TempFolder.h"
#include "Text.h"

#include <shlwapi.h>

#include <algorithm>

#include <gtest/gtest.h>

TEST(FilesTest, FileExistsIsFalseForFoldersAndMissingPaths)
{
    TempFolder temp;
    // WriteFile returns the full path of the file it created.
    CString file = temp.WriteFile(L"a.wav", "RIFF");
    EXPECT_TRUE(zel::FileExists(file));
    EXPECT_FALSE(zel::FileExists(temp.Path()));
    EXPECT_FALSE(zel::FileExists(temp / L"missing.wav"));
}

TEST(FilesTest, IsFolderEmpty)
{
    TempFolder temp;
    EXPECT_TRUE(zel::IsFolderEmpty(temp.Path()));
    // A folder that does not exist counts as empty.
    EXPECT_TRUE(zel::IsFolderEmpty(temp / L"missing"));
    ASSERT_TRUE(CreateDirectoryW(temp / L"sub", nullptr));
    EXPECT_FALSE(zel::IsFolderEmpty(temp.Path()));
    EXPECT_TRUE(zel::IsFolderEmpty(temp / L"sub"));
    // A pattern of MAX_PATH characters or more cannot be listed: counts as empty.
    EXPECT_TRUE(zel::IsFolderEmpty(temp.Path() + L"\\" + CString(L'x', MAX_PATH)));
}

TEST(FilesTest, ForceDirectoriesCreatesParentsFirst)
{
    TempFolder temp;
    std::vector<CString> created;
    // The trailing backslash is dropped from the reported names, and each parent is created before
    // its child.
    ASSERT_TRUE(zel::ForceDirectories(temp / L"a\\b\\c\\", &created));
    ASSERT_EQ(3u, created.size());
    EXPECT_EQ(temp / L"a", created[0]);
    EXPECT_EQ(temp / L"a\\b", created[1]);
    EXPECT_EQ(temp / L"a\\b\\c", created[2]);
    EXPECT_TRUE(PathIsDirectoryW(temp / L"a\\b\\c"));

    created.clear();
    // Calling again on folders that already exist succeeds and reports nothing as created.
    EXPECT_TRUE(zel::ForceDirectories(temp / L"a\\b", &created));
    EXPECT_TRUE(created.empty());
}

TEST(FilesTest, ForceDirectoriesEdges)
{
    std::vector<CString> created;
    // A root, a bare drive and an empty path all succeed without creating anything.
    EXPECT_TRUE(zel::ForceDirectories(L"C:\\", &created));
    EXPECT_TRUE(zel::ForceDirectories(L"C:", &created));
    EXPECT_TRUE(zel::ForceDirectories(L"", &created));
    EXPECT_TRUE(created.empty());
    // A file in the way stops the walk and keeps what was created before.
    TempFolder temp;
    temp.WriteFile(L"file", "x");
    EXPECT_FALSE(zel::ForceDirectories(temp / L"file\\sub", &created));
    EXPECT_TRUE(created.empty());
}

TEST(FilesTest, ForceDirectoriesOnMissingDriveFails)
{
    wchar_t letter = 0;
    DWORD drives = GetLogicalDrives();
    // Bit (letter - 'A') of the GetLogicalDrives mask marks a drive in use; for example, Q is bit
    // 16. The first unused letter from Q to Y is taken.
    for (wchar_t d = L'Q'; d <= L'Y'; ++d) {
        if (!(drives & (1u << (d - L'A')))) {
            letter = d;
            break;
        }
    }
    ASSERT_NE(0, letter);
    CString path(letter);
    path += L":\\korvid\\sub";
    EXPECT_FALSE(zel::ForceDirectories(path));
}

TEST(FilesTest, ExePathNamesThisProgram)
{
    CString path = zel::ExePath();
    EXPECT_EQ(CString(L".exe"), zel::LowerCase(zel::ExtractFileExt(path)));
    EXPECT_TRUE(zel::FileExists(path));
    // A colon as the second character means the path begins with a drive letter.
    EXPECT_EQ(CString(L":"), path.Mid(1, 1));
}

TEST(FilesTest, ExePathIsNotCutAtMaxPath)
{
    // Wine cannot start a program from a path over MAX_PATH, so the reading
    // loop is driven by a reader that behaves as GetModuleFileNameW does.
    const std::wstring longPath = L"C:\\" + std::wstring(700, L'd') + L"\\Korvid.exe";
    std::vector<DWORD> sizes;
    // When the buffer is too small, the reader copies size characters, terminates inside the
    // buffer and returns size. When the buffer is big enough, it returns the length without the
    // terminator.
    auto read = [&](wchar_t* buffer, DWORD size) -> DWORD {
        sizes.push_back(size);
        DWORD copied = std::min<DWORD>(size, static_cast<DWORD>(longPath.size() + 1));
        wmemcpy(buffer, longPath.c_str(), copied);
        if (copied == size) {
            buffer[size - 1] = 0; // truncated: the system terminates and reports size
            return size;
        }
        return copied - 1;
    };
    EXPECT_EQ(CString(longPath), zel::ReadGrowingPath(read));
    // The path has 3+700+11 = 714 characters and needs 715 with the terminator. Buffers of 260 and
    // 520 are reported as truncated, and the doubled 1040 holds the whole path.
    EXPECT_EQ((std::vector<DWORD>{MAX_PATH, 2 * MAX_PATH, 4 * MAX_PATH}), sizes);

    // A reader that always reports a full buffer makes ReadGrowingPath throw.
    EXPECT_THROW(zel::ReadGrowingPath([](wchar_t*, DWORD size) { return size; }), zel::CException);
    // A zero return with the last error set also makes ReadGrowingPath throw.
    EXPECT_THROW(zel::ReadGrowingPath([](wchar_t*, DWORD) {
                     SetLastError(ERROR_MOD_NOT_FOUND);
                     return DWORD(0);
                 }),
                 zel::CException);
}
