#include "UpdateSafety.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zel::safety;

TEST(UpdateSafetyTest, EntryNamesAreDecodedOrRefused)
{
    struct Case {
        std::string raw;
        bool decodes;
        const char* utf8;
    } cases[] = {
        {"Korvid.app\\Contents\\MacOS\\Korvid", true, "Korvid.app/Contents/MacOS/Korvid"},
        // The trail byte 0x5C of a two-byte character is no separator.
        {"\x83\x5C\\\x93\xFA.txt", true, "\xE3\x82\xBD/\xE6\x97\xA5.txt"},
        {"ab\x93", false, ""},
        {std::string("a\0b", 3), false, ""},
        {"\x81\x20", false, ""},
    };
    for (const Case& c : cases) {
        std::string utf8;
        EXPECT_EQ(c.decodes, DecodeEntryName(c.raw, utf8)) << c.raw;
        if (c.decodes) {
            EXPECT_EQ(c.utf8, utf8);
        }
    }
}

TEST(UpdateSafetyTest, UnsafeOrConflictingNamesAreRefused)
{
    struct Case {
        std::vector<std::string> earlier;
        std::string name;
        bool accepted;
    } cases[] = {
        {{}, "Korvid.app/Contents/Info.plist", true},
        {{"a/"}, "a/", true},
        {{"a/b"}, "a/c", true},
        {{}, "", false},
        {{}, "/etc/passwd", false},
        {{}, "../evil", false},
        {{}, "a/../../evil", false},
        {{}, "a/./b", false},
        {{}, "a//b", false},
        {{}, ".", false},
        {{}, "a/\x01", false},
        {{}, "a\x7F", false},
        {{}, "a\xC2\x85", false},
        {{"Korvid.app/Info.plist"}, "korvid.APP/info.plist", false},
        {{"a/b"}, "a", false},
        {{"a/b"}, "A/", true},
        {{"a"}, "a/b", false},
        {{"a"}, "A/", false},
        {{"a/"}, "a", false},
    };
    for (const Case& c : cases) {
        EntryNames names;
        std::string reason;
        for (const std::string& earlier : c.earlier)
            ASSERT_TRUE(names.Accept(earlier, reason)) << earlier;
        EXPECT_EQ(c.accepted, names.Accept(c.name, reason)) << c.name;
    }
}

TEST(UpdateSafetyTest, EntryKinds)
{
    const unsigned long UNIX = 3 << 8, DOS = 0;
    EXPECT_EQ(EntryKind::Plain, KindOfEntry(UNIX | 20, static_cast<unsigned long>(S_IFREG | 0644) << 16));
    EXPECT_EQ(EntryKind::Plain, KindOfEntry(UNIX | 20, static_cast<unsigned long>(S_IFDIR | 0755) << 16));
    EXPECT_EQ(EntryKind::Plain, KindOfEntry(DOS | 20, 0x20));
    EXPECT_EQ(EntryKind::Plain, KindOfEntry(DOS | 20, static_cast<unsigned long>(S_IFLNK | 0777) << 16));
    EXPECT_EQ(EntryKind::Link, KindOfEntry(UNIX | 20, static_cast<unsigned long>(S_IFLNK | 0777) << 16));
    EXPECT_EQ(EntryKind::Other, KindOfEntry(UNIX | 20, static_cast<unsigned long>(S_IFIFO | 0644) << 16));
}

TEST(UpdateSafetyTest, LinksMustStayInsideOnTheirText)
{
    const std::string F = "Korvid.app/Contents/Frameworks/Sound.framework/";
    struct Entry {
        std::string name;
        const char* target; // null: a file or folder
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool accepted;
    } cases[] = {
        {"a framework's links, some before their files",
         {{F + "Versions/Current", "A"}, {F + "Headers", "Versions/Current/Headers"}, {F + "Versions/A/Sound", nullptr},
          {F + "Versions/A/Headers/Sound.h", nullptr}, {F + "Sound", "Versions/Current/Sound"}},
         true},
        {"up through folders of the archive", {{"Korvid.app/Contents/Tools/t", nullptr}, {"Korvid.app/Contents/Tools/l", "../../Info.plist"}}, true},
        {"a dangling but inside target", {{"Korvid.app/l", "missing/file"}}, true},
        {"absolute target", {{"Korvid.app/l", "/etc/passwd"}}, false},
        {"empty target", {{"Korvid.app/l", ""}}, false},
        {"control character in the target", {{"Korvid.app/l", "a"}}, false},
        {"escaping target", {{"Korvid.app/Contents/l", "../../../outside"}}, false},
        {"escaping in the middle", {{"Korvid.app/Contents/x", nullptr}, {"Korvid.app/l", "Contents/../../../etc"}}, false},
        {"to the folder itself", {{"Korvid.app/l", ".."}}, false},
        {"\"..\" out of an item the archive does not hold", {{"Korvid.app/l", "Unknown/../x"}}, false},
        {"chained escape", {{"Korvid.app/Contents/up", ".."}, {"Korvid.app/Contents/out", "up/../.."}}, false},
        {"chained escape, declared later", {{"Korvid.app/Contents/out", "up/../.."}, {"Korvid.app/Contents/up", ".."}}, false},
        {"\"..\" out of a link", {{"Korvid.app/Contents/x", nullptr}, {"Korvid.app/Contents/in", "x"}, {"Korvid.app/Contents/out", "in/../../.."}}, false},
        {"a loop", {{"Korvid.app/a", "b"}, {"Korvid.app/b", "a"}}, false},
        {"an entry below a link", {{"Korvid.app/L", "Resources"}, {"Korvid.app/L/x", nullptr}}, false},
        {"a link over a folder", {{"Korvid.app/Resources/x", nullptr}, {"Korvid.app/Resources", "Other"}}, false},
        {"a link over a folder entry", {{"Korvid.app/Resources/", nullptr}, {"korvid.app/resources", "Other"}}, false},
        {"a link named as a folder", {{"Korvid.app/l/", "x"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryNames names;
        std::string reason;
        bool accepted = true;
        for (const Entry& entry : c.entries)
            accepted = accepted
                    && (entry.target ? names.AcceptLink(entry.name, entry.target, reason) : names.Accept(entry.name, reason));
        accepted = accepted && names.LinksStayInside(reason);
        EXPECT_EQ(c.accepted, accepted) << reason;
    }
}

TEST(UpdateSafetyTest, DigestHeader)
{
    // SHA-256 of "abc".
    const std::string ABC("\xba\x78\x16\xbf\x8f\x01\xcf\xea\x41\x41\x40\xde\x5d\xae\x22\x23\xb0\x03\x61\xa3\x96\x17\x7a"
                          "\x9c\xb4\x10\xff\x61\xf2\x00\x15\xad",
                          32);
    EXPECT_EQ(ABC, ArchiveDigest("HTTP/1.0 200 OK\r\ndigest: md5=x, SHA-256=ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=\r\n"));
    EXPECT_FALSE(ArchiveDigest("HTTP/1.0 200 OK\r\nDigest: md5=x\r\nX-Digest: SHA-256=y\r\n"));
    EXPECT_THROW(ArchiveDigest("HTTP/1.0 200 OK\r\nDigest: SHA-256=short\r\n"), std::runtime_error);
}
