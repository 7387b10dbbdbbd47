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

TEST(UpdateSafetyTest, OnlyPlainFilesAndFoldersAreUnpacked)
{
    const unsigned long UNIX = 3 << 8, DOS = 0;
    EXPECT_TRUE(IsPlainEntry(UNIX | 20, static_cast<unsigned long>(S_IFREG | 0644) << 16));
    EXPECT_TRUE(IsPlainEntry(UNIX | 20, static_cast<unsigned long>(S_IFDIR | 0755) << 16));
    EXPECT_TRUE(IsPlainEntry(DOS | 20, 0x20));
    EXPECT_FALSE(IsPlainEntry(UNIX | 20, static_cast<unsigned long>(S_IFLNK | 0777) << 16));
    EXPECT_FALSE(IsPlainEntry(UNIX | 20, static_cast<unsigned long>(S_IFIFO | 0644) << 16));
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
