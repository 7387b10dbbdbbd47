/*
 * Tests the shared helpers for files, strings and the system: folder creation and checks, Finder
 * visibility, special folders and the system version read from a plist file, alias links, byte and
 * line splitting, Shift-JIS conversion, FormatString and CFStringList. ScopedEnv redirects HOME,
 * TMPDIR and the version file path into a scratch folder for one test and puts the old values back
 * at the end of its scope.
 */
#include "CFStringList.h"
#include "FormatString.h"
#include "Util.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Pieces = std::vector<std::string>;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv, since setenv may replace the storage getenv
        // pointed into.
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = old ? old : "";
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is unset again instead of being left empty.
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_;
    std::string old_;
};

} // namespace

TEST(UtilTest, ForceDirectoriesCreatesEveryMissingParent)
{
    ScratchFolder folder;
    // The empty path fails, the root and existing folders succeed, and a trailing slash is
    // accepted.
    EXPECT_FALSE(zel::ForceDirectories(""));
    EXPECT_TRUE(zel::ForceDirectories("/"));
    EXPECT_TRUE(zel::ForceDirectories(folder.path().string()));
    EXPECT_TRUE(zel::ForceDirectories(folder / "a/b/c/"));
    EXPECT_TRUE(zel::DirectoryExists(folder / "a/b/c"));
    // A relative path is refused.
    EXPECT_FALSE(zel::ForceDirectories("no_such_relative_folder/x"));

    std::ofstream(folder / "file") << "x";
    // A file in the way makes creation fail, and CreateDir makes no missing parent.
    EXPECT_FALSE(zel::ForceDirectories(folder / "file/sub"));
    EXPECT_FALSE(zel::CreateDir(folder / "missing/sub"));
    EXPECT_TRUE(zel::FileExists(folder / "file"));
    EXPECT_FALSE(zel::FileExists(folder / "a"));
    EXPECT_FALSE(zel::DirectoryExists(folder / "file"));
    EXPECT_FALSE(zel::FileExists(""));
}

TEST(UtilTest, VisibilityFollowsTheFinder)
{
    ScratchFolder folder;
    std::ofstream(folder / ".hidden") << "x";
    std::ofstream(folder / "shown") << "x";
    // A leading dot hides a file; a missing path is not visible either.
    EXPECT_FALSE(zel::IsVisible(folder / ".hidden"));
    EXPECT_TRUE(zel::IsVisible(folder / "shown"));
    EXPECT_FALSE(zel::IsVisible(folder / "missing"));
    EXPECT_FALSE(zel::IsVisible(""));
}

TEST(UtilTest, SpecialFoldersAndSystemVersion)
{
    ScratchFolder folder;
    ScopedEnv home("HOME", folder.path().string());
    // With the flag false a missing Music folder gives an empty string; with true it is made and
    // its path returned.
    EXPECT_EQ(CFString(), zel::GetSpecialFolder(kMusicDocumentsFolderType, false));
    EXPECT_EQ(CFString(folder / "Music"), zel::GetSpecialFolder(kMusicDocumentsFolderType, true));

    // A full three-part version comes back unchanged, while a two-part or non-numeric one gives
    // 10.7.5, the same as a missing file.
    struct Case {
        const char* productVersion;
        const char* version;
    } cases[] = {{"10.4.11", "10.4.11"}, {"10.7.0", "10.7.0"}, {"10.6", "10.7.5"}, {"x.y.z", "10.7.5"}};
    // The variable points the version lookup at a file in the scratch folder.
    ScopedEnv plist("KORVID_SYSTEM_VERSION_PLIST", folder / "SystemVersion.plist");
    for (const Case& c : cases) {
        std::ofstream(folder / "SystemVersion.plist")
            << "<plist><dict><key>ProductVersion</key><string>" << c.productVersion << "</string></dict></plist>";
        EXPECT_EQ(CFString(c.version), zel::GetOSVersion()) << c.productVersion;
    }
    // Without a readable version file the system's answer stands: the system the programs target.
    std::filesystem::remove(folder.path() / "SystemVersion.plist");
    EXPECT_EQ(CFString("10.7.5"), zel::GetOSVersion());
}

TEST(UtilTest, AliasReplacesOnlyAnAlias)
{
    ScratchFolder folder;
    // TMPDIR points into the scratch folder so the test can check that MakeAliasFile leaves no
    // temporary file there.
    ScopedEnv tmp("TMPDIR", (folder.path() / "tmp").string());
    std::filesystem::create_directories(folder.path() / "tmp");
    std::filesystem::create_directories(folder.path() / "Korvid.app");
    std::filesystem::create_directories(folder.path() / "Other.app");
    std::string alias = folder / "Desktop Korvid";

    ASSERT_TRUE(zel::MakeAliasFile(alias, folder / "Other.app"));
    // The second call replaces the alias made by the first, so the link now names Korvid.app.
    ASSERT_TRUE(zel::MakeAliasFile(alias, folder / "Korvid.app"));
    EXPECT_EQ(folder.path() / "Korvid.app", std::filesystem::read_symlink(alias));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));

    std::ofstream(folder / "plain") << "keep";
    // A regular file at the alias path is neither replaced nor changed.
    EXPECT_FALSE(zel::MakeAliasFile(folder / "plain", folder / "Korvid.app"));
    std::ifstream plain(folder / "plain");
    EXPECT_EQ("keep", std::string(std::istreambuf_iterator<char>(plain), {}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));
    // A missing target fails.
    EXPECT_FALSE(zel::MakeAliasFile(folder / "x", folder / "missing.app"));
}

TEST(UtilTest, ByteSplits)
{
    // Empty pieces are kept, after a trailing separator and for empty input.
    EXPECT_EQ(Pieces({"a", "b", ""}), zel::Split("a,b,", ',', false));
    EXPECT_EQ(Pieces({""}), zel::Split("", ',', false));
    EXPECT_EQ(Pieces({"", ""}), zel::Split(",", ',', false));
    // 0x95 0x5C is one Shift-JIS character whose trail byte is a backslash.
    EXPECT_EQ(Pieces({"\x95\x5C" "a", "b"}), zel::Split("\x95\x5C" "a\\b", '\\', true));
    // With the flag false, the trail byte counts as a separator.
    EXPECT_EQ(Pieces({"\x95", "a", "b"}), zel::Split("\x95\x5C" "a\\b", '\\', false));

    // CRLF, a lone CR and a lone LF each end a line; a final line end leaves an empty last piece.
    EXPECT_EQ(Pieces({"a", "b", ""}), zel::SplitLines("a\r\nb\n"));
    EXPECT_EQ(Pieces({"a", "", "b"}), zel::SplitLines("a\r\rb"));
    EXPECT_EQ(Pieces({""}), zel::SplitLines(""));
    EXPECT_EQ(Pieces({"a", "", "b"}), zel::SplitLines("a\n\r\nb"));

    // Space, tab, the byte 0x01 and the byte 0x80 separate pieces without leaving empty ones,
    // while 0x7F stays inside a piece.
    EXPECT_EQ(Pieces({"ab", "c"}), zel::SplitAscii("  ab\x80" "c"));
    EXPECT_EQ(Pieces({}), zel::SplitAscii(" \t\x01"));
    EXPECT_EQ(Pieces({"a\x7F" "b"}), zel::SplitAscii("a\x7F" "b"));
}

TEST(UtilTest, ShiftJisToUtf8)
{
    // Two valid double-byte characters give six UTF-8 bytes.
    EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC", zel::ShiftJisToUtf8("\x93\xFA\x96\x7B"));
    // Conversion stops at a NUL byte.
    EXPECT_EQ("a", zel::ShiftJisToUtf8(std::string("a\0\x93\xFA", 4)));
    // An invalid pair or a lead byte cut off at the end gives an empty result, not a partial one.
    EXPECT_EQ("", zel::ShiftJisToUtf8("\x81\x20"));
    EXPECT_EQ("", zel::ShiftJisToUtf8("ab\x93"));
    EXPECT_EQ("", zel::ShiftJisToUtf8(""));
}

TEST(UtilTest, FormatStringFillsOnlyTheFirstPlaceholder)
{
    // Only the first %s is replaced; later placeholders and a lone % stay, and a %s inside the
    // inserted text is not expanded.
    EXPECT_EQ(CFString("a X b %s %d"), FormatString("a %s b %s %d", "X"));
    EXPECT_EQ(CFString("no place"), FormatString("no place", "X"));
    EXPECT_EQ(CFString("100% /p/%s"), FormatString("100% %s", "/p/%s"));
    EXPECT_EQ(CFString("end:x"), FormatString("end:%s", "x"));
}

TEST(UtilTest, StringListKeepsOrder)
{
    // Order and the empty third entry are kept.
    CFStringList list({"a", "\xE6\x97\xA5", ""});
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(CFString("\xE6\x97\xA5"), list[1]);
    EXPECT_EQ(CFString(), list[2]);
}
