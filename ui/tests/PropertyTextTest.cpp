/*
 * These tests check PropertyText's helpers: numbers with three-digit groups, sizes in KB with the
 * exact byte count, a folder's parent location, and a joined line of folders that is sorted,
 * unique and cut after a length limit.
 */
#include "PropertyText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace PropertyText;

TEST(PropertyTextTest, NumbersGroupThreeDigitsWhateverTheLocale)
{
    const struct {
        int64_t number;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {1234567, L"1,234,567"},
        {-1234, L"-1,234"},
        {-999, L"-999"},
        {LLONG_MIN, L"-9,223,372,036,854,775,808"},
    };
    // LLONG_MIN is included because its magnitude does not fit in int64_t when negated.
    for (const auto& c : cases) EXPECT_EQ(CString(c.text), FormatNumber(c.number)) << c.number;
}

TEST(PropertyTextTest, SizesShowKilobytesAndTheExactCount)
{
    // Kilobytes are rounded up: 12345 / 1024 is about 12.06 and shows as 13, while 0 stays 0.
    EXPECT_EQ(CString(L"13 KB (12,345 bytes)"), FormatSize(12345, L"bytes"));
    EXPECT_EQ(CString(L"0 KB (0 bytes)"), FormatSize(0, L"bytes"));
}

TEST(PropertyTextTest, LocationIsTheFolderAboveAndStopsAtTheDrive)
{
    const struct {
        const wchar_t* folder;
        const wchar_t* location;
    } cases[] = {
        {L"C:\\Sounds\\Drums", L"C:\\Sounds"},
        {L"C:\\Sounds\\Drums\\", L"C:\\Sounds"},
        {L"D:\\Loops", L"D:"},
        {L"\\\\server\\share\\kits", L"\\\\server\\share"},
    };
    // A trailing backslash is ignored, a folder on a drive root gives just "D:", and a UNC path
    // stops at the share.
    for (const auto& c : cases) EXPECT_EQ(CString(c.location), ParentLocation(c.folder)) << c.folder;
}

TEST(PropertyTextTest, TwoHundredFoldersAreCutAfterTheLimit)
{
    std::set<CString> folders;
    for (int i = 0; i < 200; ++i) {
        CString folder;
        folder.Format(L"C:\\Sounds\\Folder%03d", i);
        folders.insert(folder);
    }
    const CString line = JoinLocations(folders);
    // Each folder is 19 characters and a blank: the 52nd passes 1024.
    EXPECT_EQ(52 * 20 - 1 + 4, line.GetLength());
    EXPECT_EQ(CString(L" ..."), line.Right(4));
    EXPECT_EQ(0, line.Find(L"C:\\Sounds\\Folder000 C:\\Sounds\\Folder001"));

    // Duplicates are merged and the result is sorted.
    EXPECT_EQ(CString(L"C:\\a C:\\b"), JoinLocations({L"C:\\b", L"C:\\a", L"C:\\b"}));
}

} // namespace
