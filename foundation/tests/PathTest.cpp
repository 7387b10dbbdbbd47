/*
 * Table-driven checks pin how the zel path helpers split and rebuild Windows paths. These cover
 * the folder, name, extension and drive of local, drive-relative, UNC and relative paths,
 * delimiter lookup, extension replacement, adding and removing a trailing backslash, joining, and
 * case-folded folder keys. CPath ordering compares raw code units.
 */
#include "Path.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const wchar_t* path;
    const wchar_t* filePath;
    const wchar_t* fileName;
    const wchar_t* fileExt;
    const wchar_t* drive;
};

// "C:sound.wav" is drive-relative. A UNC drive includes the share. Only backslash and colon end a
// name, so in "a/b.c/d" the whole text is the file name and ".c/d" is its extension.
const PathCase PATH_CASES[] = {
    {L"C:\\Sounds\\kick.wav", L"C:\\Sounds\\", L"kick.wav", L".wav", L"C:"},
    {L"C:sound.wav", L"C:", L"sound.wav", L".wav", L"C:"},
    {L"C:\\", L"C:\\", L"", L"", L"C:"},
    {L"\\\\server\\share\\dir\\a.aif", L"\\\\server\\share\\dir\\", L"a.aif", L".aif", L"\\\\server\\share"},
    {L"\\\\server\\share", L"\\\\server\\", L"share", L"", L"\\\\server\\share"},
    {L"\\\\server\\share\\", L"\\\\server\\share\\", L"", L"", L"\\\\server\\share"},
    {L"\\\\server\\", L"\\\\server\\", L"", L"", L"\\\\server"},
    {L"relative\\dir.v2\\file", L"relative\\dir.v2\\", L"file", L"", L""},
    {L"name.", L"", L"name.", L".", L""},
    {L"archive.tar.gz", L"", L"archive.tar.gz", L".gz", L""},
    {L"a/b.c/d", L"", L"a/b.c/d", L".c/d", L""},
    {L"", L"", L"", L"", L""},
};

} // namespace

TEST(PathTest, Parts)
{
    for (const PathCase& c : PATH_CASES) {
        SCOPED_TRACE(testing::Message() << "path " << testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(CString(c.filePath), zel::ExtractFilePath(c.path));
        EXPECT_EQ(CString(c.fileName), zel::ExtractFileName(c.path));
        EXPECT_EQ(CString(c.fileExt), zel::ExtractFileExt(c.path));
        EXPECT_EQ(CString(c.drive), zel::ExtractFileDrive(c.path));
    }
}

TEST(PathTest, LastDelimiter)
{
    // The result is the 1-based position of the last character found from the set, and 0 when none
    // is found; in "C:\\x" the backslash is at position 3.
    EXPECT_EQ(0, zel::LastDelimiter(L"\\:", L""));
    EXPECT_EQ(0, zel::LastDelimiter(L"\\:", L"abc"));
    EXPECT_EQ(3, zel::LastDelimiter(L"\\:", L"C:\\x"));
    EXPECT_EQ(2, zel::LastDelimiter(L"\\:", L"C:x"));
    // An empty set matches nothing.
    EXPECT_EQ(0, zel::LastDelimiter(L"", L"C:x"));
}

TEST(PathTest, ChangeFileExt)
{
    struct {
        const wchar_t* path;
        const wchar_t* ext;
        const wchar_t* result;
    } cases[] = {
        {L"C:\\Program Files\\Korvid\\Korvid.exe", L".db", L"C:\\Program Files\\Korvid\\Korvid.db"},
        {L"C:\\Program Files\\Korvid\\Korvid.exe", L".xml", L"C:\\Program Files\\Korvid\\Korvid.xml"},
        {L"C:\\dir.v2\\noext", L".db", L"C:\\dir.v2\\noext.db"},
        {L"name.", L".txt", L"name.txt"},
        {L"", L".db", L".db"},
    };
    for (const auto& c : cases) EXPECT_EQ(CString(c.result), zel::ChangeFileExt(c.path, c.ext)) << c.path;
}

TEST(PathTest, Delimiters)
{
    struct {
        const wchar_t* path;
        const wchar_t* added;
        const wchar_t* removed;
    } cases[] = {
        {L"C:\\a", L"C:\\a\\", L"C:\\a"},
        {L"C:\\a\\", L"C:\\a\\", L"C:\\a"},
        {L"C:\\a\\\\", L"C:\\a\\\\", L"C:\\a\\"},
        {L"", L"\\", L""},
        {L"a/", L"a/\\", L"a/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CString(c.added), zel::AddPathDelimiter(c.path)) << c.path;
        EXPECT_EQ(CString(c.removed), zel::RemovePathDelimiter(c.path)) << c.path;
    }
}

TEST(PathTest, CombineConcatAndFolderKeys)
{
    // An empty folder still gets a backslash before the name.
    EXPECT_EQ(CString(L"\\kick.wav"), zel::Combine(L"", L"kick.wav"));
    EXPECT_EQ(CString(L"C:\\a\\kick.wav"), zel::Combine(L"C:\\a", L"kick.wav"));
    EXPECT_EQ(CString(L"C:\\a\\kick.wav"), zel::Combine(L"C:\\a\\", L"kick.wav"));
    EXPECT_EQ(CString(L"ab"), zel::Concat(L"a", L"b"));

    // Folder keys are lowercased and end in one backslash, so case and a trailing delimiter do not
    // matter.
    EXPECT_EQ(zel::MakeFolderKey(L"C:\\Sounds\\Drums"), zel::MakeFolderKey(L"c:\\sounds\\DRUMS\\"));
    EXPECT_EQ(CString(L"c:\\sounds\\"), zel::MakeFolderKey(L"C:\\Sounds"));
}

TEST(PathTest, OrderingIsByCodeUnit)
{
    zel::CPath a(L"C:\\a"), upper(L"C:\\B"), lower(L"C:\\b");
    // 'B' (0x42) sorts before 'a' (0x61), which sorts before 'b' (0x62), so the comparison is not
    // case-insensitive.
    EXPECT_TRUE(upper < a);
    EXPECT_TRUE(a < lower);
    EXPECT_FALSE(upper == lower);
}
