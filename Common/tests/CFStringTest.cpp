/*
 * Google Test cases for CFString, the UTF-16 text type the programs share. They check that
 * positions and lengths count UTF-16 units, that null or invalid input yields an empty text, and
 * that copies and edits leave their source unchanged. Further cases cover number parsing,
 * formatting past a 4096-byte size, splitting, case-insensitive replacement, trimming, XML escapes
 * and path helpers. The tilde and symlink case points HOME at a temporary tree and puts it back at
 * the end. The out-of-range case checks whichever policy CFString::THROWS_OUT_OF_RANGE selects.
 */
#include "CFString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Converts the pieces to UTF-8 so that EXPECT_EQ can compare them with string vectors and print
// them.
std::vector<std::string> Utf8(const std::vector<CFString>& pieces)
{
    std::vector<std::string> out;
    for (const CFString& piece : pieces)
        out.push_back(piece.ToString());
    return out;
}

} // namespace

TEST(CFStringTest, PositionsAndLengthsCountUtf16Units)
{
    // "a", U+3042 (one unit), U+1F600 (two units), "b"
    CFString s("a\xE3\x81\x82\xF0\x9F\x98\x80" "b");
    // One unit each for "a", U+3042 and "b" plus two for U+1F600 gives 5.
    EXPECT_EQ(5, s.Length());
    EXPECT_EQ(4, s.Pos("b"));
    EXPECT_EQ(0xD83D, s[2]);
    EXPECT_EQ(0xDE00, s[3]);
    EXPECT_EQ("\xF0\x9F\x98\x80", s.SubString(2, 2).ToString());
    // Deleting three units from 2 removes both surrogates and "b".
    EXPECT_EQ("a\xE3\x81\x82", s.Delete(2, 3).ToString());
    EXPECT_EQ(std::vector<unsigned short>({'a', 0x3042, 0xD83D, 0xDE00, 'b'}), s.GetCharacters());
}

TEST(CFStringTest, ConstructionAndConversion)
{
    const unsigned short units[] = {'x', 0x65E5, 'y'};
    // Each row pairs a CFString, built from a pointer and length, std::string, UTF-16 units,
    // concatenation or number formatting, with its expected UTF-8; null pointers and malformed
    // UTF-8 give an empty text.
    struct Case {
        CFString text;
        std::string utf8;
    } cases[] = {
        {CFString(static_cast<const char*>(nullptr)), ""},
        {CFString("a\0b", 3), "a"},                      // a zero byte ends the text
        {CFString("abcdef", 2), "ab"},
        {CFString(std::string("a\0b", 3)), "a"},
        {CFString(units, 3), "x\xE6\x97\xA5y"},
        {CFString(static_cast<const unsigned short*>(nullptr), 3), ""},
        {CFString("\xC3\x28"), ""},                      // invalid UTF-8
        {CFString("\xC0\xAF"), ""},                      // overlong form
        {CFString("\xED\xA0\x80"), ""},                  // encoded surrogate
        {"abc" + CFString("def"), "abcdef"},
        {IntToStr(-42), "-42"},
        {DoubleToStr(1.5), "1.500000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.utf8, c.text.ToString());

    const unsigned short lone[] = {'a', 0xD800};
    // A lone high surrogate cannot become UTF-8, so the whole text converts to empty.
    EXPECT_EQ("", CFString(lone, 2).ToString());
    EXPECT_EQ("", CFString("x").ToString(0xFFFF)); // an encoding the system lacks
    // An empty text gives an empty file-system path.
    EXPECT_EQ("", CFString().ToFSString());
    EXPECT_EQ("/tmp/\xE6\x97\xA5", CFString("/tmp/\xE6\x97\xA5").ToFSString());
}

TEST(CFStringTest, CopiesAreIndependent)
{
    CFString a("abc");
    CFString b(a);
    b += "d";
    CFString c;
    c = a;
    // Self-assignment must leave the value intact.
    c = c;
    // Changing a after both copies must not reach b or c.
    a += "x";
    EXPECT_EQ(CFString("abcd"), b);
    EXPECT_EQ(CFString("abc"), c);
    EXPECT_NE(CFString("abc"), CFString("ABC"));
}

TEST(CFStringTest, Numbers)
{
    // ToInt gives 0 without digits and saturates on overflow ("99999999999" gives 2147483647),
    // while ToIntDef returns its default then; all three accept leading spaces and stop at the
    // first byte that doesn't fit, so "2.5e1x" reads as 2 or 25.0.
    struct Case {
        const char* text;
        int toInt;
        int toIntDef;
        double toDoubleDef;
    } cases[] = {
        {"12abc", 12, 12, 12.0},
        {"abc", 0, -1, -1.0},
        {"", 0, -1, -1.0},
        {"  -7", -7, -7, -7.0},
        {"99999999999", 2147483647, -1, 99999999999.0},
        {"2.5e1x", 2, 2, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.toInt, CFString(c.text).ToInt());
        EXPECT_EQ(c.toIntDef, CFString(c.text).ToIntDef(-1));
        EXPECT_DOUBLE_EQ(c.toDoubleDef, CFString(c.text).ToDoubleDef(-1.0));
    }
    EXPECT_DOUBLE_EQ(0.25, CFString(" 0.25").ToDouble());
}

TEST(CFStringTest, SprintfSizesItsBufferFromTheFormattedLength)
{
    // Lengths around 4096 check that output just below, at and above that size is neither cut nor
    // lost.
    for (size_t length : {0u, 4095u, 4096u, 10000u}) {
        std::string text(length, 'x');
        CFString formatted = CFString::sprintf("%s|%d", text.c_str(), 7);
        EXPECT_EQ(text + "|7", formatted.ToString());
    }
    EXPECT_EQ("A\xE3\x81\x82%", CFString::sprintf("%c%s%%", 'A', "\xE3\x81\x82").ToString());
    // A wide character the C locale cannot convert makes the formatter fail.
    EXPECT_EQ(CFString(), CFString::sprintf("a%lsb", L"\u00E9"));
}

TEST(CFStringTest, SearchAndSplit)
{
    CFString s("abcabc");
    EXPECT_EQ(1, s.Pos("bc"));
    EXPECT_EQ(-1, s.Pos("x"));
    // An empty pattern is reported as not found.
    EXPECT_EQ(-1, s.Pos(""));
    // LastDelimiter returns the last position holding any of the given characters: "b" at 4.
    EXPECT_EQ(4, s.LastDelimiter("xb"));
    EXPECT_EQ(-1, s.LastDelimiter("xyz"));
    EXPECT_EQ(CFString("c"), s.Last());
    EXPECT_EQ(CFString(), CFString().Last());

    // Splitting at a separator keeps empty pieces, and an empty text gives one empty piece.
    EXPECT_EQ(std::vector<std::string>({"a", "", "b", ""}), Utf8(CFString("a,,b,").Split(",")));
    EXPECT_EQ(std::vector<std::string>({""}), Utf8(CFString().Split(",")));
    // Without a separator the text breaks at tabs, spaces and U+3000 and empty pieces are dropped;
    // U+00A0 is no break.
    EXPECT_EQ(std::vector<std::string>({"a", "b", "c"}), Utf8(CFString("  a\tb\xE3\x80\x80" "c ").Split()));
    EXPECT_EQ(std::vector<std::string>({"a\xC2\xA0" "b"}), Utf8(CFString("a\xC2\xA0" "b").Split()));
    EXPECT_TRUE(CFString(" \r\n").Split().empty());
}

TEST(CFStringTest, Editing)
{
    CFString s("abcdef");
    // A count of -1 runs to the end, and a count past the end is cut short.
    EXPECT_EQ(CFString("cdef"), s.SubString(2, -1));
    EXPECT_EQ(CFString("ef"), s.SubString(4, 10));
    // A start equal to the length gives an empty text.
    EXPECT_EQ(CFString(), s.SubString(6, 1));
    EXPECT_EQ(CFString("adef"), s.Delete(1, 2));
    EXPECT_EQ(CFString("abc"), s.Delete(3, -1));
    EXPECT_EQ(CFString("abcdefx"), s.Insert(6, "x"));
    EXPECT_EQ(CFString("xabcdef"), s.Insert(0, "x"));
    // Every edit returns a new text, so s keeps its first value.
    EXPECT_EQ(CFString("abcdef"), s);
}

TEST(CFStringTest, ReplaceKeepsTheCaseOfUnreplacedText)
{
    // Rows give text, pattern, replacement, whether case is ignored, and the expected result;
    // matches do not overlap and are taken from the left, so "aaa" with "aa" gives "ba", and an
    // empty pattern replaces nothing.
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        bool ignoreCase;
        const char* result;
    } cases[] = {
        {"aXbxc", "x", "-", true, "a-b-c"},
        {"aXbxc", "x", "-", false, "aXb-c"},
        {"aaa", "aa", "b", false, "ba"},
        {"abc", "", "x", false, "abc"},
        {"", "a", "b", true, ""},
        // Upper-casing U+00DF with a full mapping gives two units ("SS") and
        // would shift every later cut by one; the search maps one to one.
        {"\xC3\x9F" "abcABC", "b", "-", true, "\xC3\x9F" "a-cA-C"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89", "e", true, "ete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.result, CFString(c.text).Replace(c.from, c.to, c.ignoreCase).ToString());
    }
}

TEST(CFStringTest, CaseAndTrimming)
{
    // Case mapping also covers non-ASCII letters such as U+00E9 and U+0436.
    EXPECT_EQ("ABC\xC3\x89\xD0\x96", CFString("abc\xC3\xA9\xD0\xB6").UpperCase().ToString());
    EXPECT_EQ("abc\xC3\xA9\xD0\xB6", CFString("ABC\xC3\x89\xD0\x96").LowerCase().ToString());
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {" \t a b \r\n", "a b"},
        {"\xE3\x80\x80x\xC2\xA0", "x"}, // ideographic and no-break spaces
        {"   ", ""},
        {"", ""},
        {"x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.trimmed, CFString(c.text).Trim().ToString());
}

TEST(CFStringTest, XmlEscaping)
{
    EXPECT_EQ("&apos;&quot;&gt;&lt;&amp;x", CFString("'\"><&x").EscapeForXML().ToString());
    EXPECT_EQ("plain", CFString("plain").EscapeForXML().ToString());
    // Each entity is decoded once, so "&amp;lt;" gives "&lt;"; unknown, unterminated and numeric
    // entities and a lone "&" stay as they are.
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
        {"&amp;lt;", "&lt;"},
        {"&foo;", "&foo;"},
        {"a&amp", "a&amp"},
        {"&#65;", "&#65;"},
        {"&", "&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, CFString(c.text).UnescapeForXML().ToString());
}

TEST(CFStringTest, PathParts)
{
    // A dot in a folder name makes no extension, while a name that starts with a dot, ".db", is
    // its own extension.
    struct Case {
        const char* path;
        const char* filePath;
        const char* fileName;
        const char* fileExt;
    } cases[] = {
        {"/a/b.txt", "/a/", "b.txt", ".txt"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"/a/.db", "/a/", ".db", ".db"},
        {"/a/", "/a/", "", ""},
        {"name", "", "name", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFString path(c.path);
        EXPECT_EQ(c.filePath, path.ExtractFilePath().ToString());
        EXPECT_EQ(c.fileName, path.ExtractFileName().ToString());
        EXPECT_EQ(c.fileExt, path.ExtractFileExt().ToString());
    }
    // ChangeFileExt adds an extension when there is none and replaces an existing one.
    EXPECT_EQ("/a/b.zip", CFString("/a/b").ChangeFileExt(".zip").ToString());
    EXPECT_EQ("/a/b.zip", CFString("/a/b.txt").ChangeFileExt(".zip").ToString());
    EXPECT_EQ("/", CFString().AddPathDelimiter().ToString());
    EXPECT_EQ("/a/", CFString("/a/").AddPathDelimiter().ToString());
    // Only one trailing delimiter is removed, so "/a//" becomes "/a/".
    EXPECT_EQ("/a/", CFString("/a//").RemovePathDelimiter().ToString());
    EXPECT_EQ("/a", CFString("/a").RemovePathDelimiter().ToString());
    // Combine adds a delimiter only when the folder lacks one.
    EXPECT_EQ("/a/b", CFString("/a").Combine("b").ToString());
    EXPECT_EQ("/a/b", CFString("/a/").Combine("b").ToString());
}

TEST(CFStringTest, PathsWithTildeAndParentSteps)
{
    namespace fs = std::filesystem;
    // HOME is saved here and restored once the cases have run.
    const char* savedHome = std::getenv("HOME");
    std::string saved = savedHome ? savedHome : "";
    // The process id in the folder name keeps simultaneous runs apart.
    fs::path root = fs::temp_directory_path() / ("cfstring_paths_" + std::to_string(getpid()));
    fs::create_directories(root / "real" / "inner");
    // The link to real lets ExpandSymlinks be checked against the canonical path.
    fs::create_symlink(root / "real", root / "link");
    // The home folder is never created; expansion takes HOME's text as it is.
    setenv("HOME", (root / "home").c_str(), 1);
    std::string home = (root / "home").string();
    // Parent steps fold in absolute paths and stop at "/", stay in relative ones, and an unknown
    // user's tilde is kept.
    struct Case {
        std::string path;
        std::string standardized;
    } cases[] = {
        {"~", home},
        {"~/x/../y", home + "/y"},
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../../..", "/"},
        {"a/../b", "a/../b"},       // parent steps stay in relative paths
        {"~nosuchuser_x/a", "~nosuchuser_x/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.standardized, CFString(c.path).StandardizingPath().ToString()) << c.path;
    // ExpandTilde keeps the trailing slash and replaces a tilde only at the start.
    EXPECT_EQ(home + "/a/", CFString("~/a/").ExpandTilde().ToString());
    EXPECT_EQ("/x/~", CFString("/x/~").ExpandTilde().ToString());
    std::string real = fs::canonical(root / "real").string();
    EXPECT_EQ(real + "/inner", CFString((root / "link" / "inner").string()).ExpandSymlinks().ToString());
    // The link is resolved before "..", which then leads back into real; the missing last part is
    // kept.
    EXPECT_EQ(real + "/missing", CFString((root / "link" / "inner" / ".." / "missing").string()).ExpandSymlinks().ToString());
    setenv("HOME", saved.c_str(), 1);
    fs::remove_all(root);
}

TEST(CFStringTest, BadIndexesFollowTheProgramsPolicy)
{
    CFString s("abcdef");
    // Each row names the member whose name should be the exception's what() text, and the result
    // expected when the index is clamped instead.
    struct Case {
        const char* member;
        std::function<CFString()> call;
        const char* clamped;
    } cases[] = {
        {"CFString::SubString", [&] { return s.SubString(7, 1); }, ""},
        {"CFString::SubString", [&] { return s.SubString(-1, 1); }, ""},
        {"CFString::Insert", [&] { return s.Insert(7, "x"); }, "abcdef"},
        {"CFString::Insert", [&] { return s.Insert(-1, "x"); }, "abcdef"},
        {"CFString::Delete", [&] { return s.Delete(6, 1); }, "abcdef"},
        {"CFString::Delete", [&] { return s.Delete(-1, 1); }, "abcdef"},
        {"CFString::operator[]", [&] { return CFString::sprintf("%d", s[6]); }, "0"},
        {"CFString::operator[]", [&] { return CFString::sprintf("%d", s[-1]); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // With throwing on, each bad index must raise out_of_range; otherwise SubString gives
        // empty, Insert and Delete return the text unchanged and operator[] gives 0.
        if (CFString::THROWS_OUT_OF_RANGE) {
            try {
                c.call();
                // Reached only when the call returned instead of throwing.
                ADD_FAILURE() << "no exception";
            } catch (const std::out_of_range& error) {
                EXPECT_STREQ(c.member, error.what());
            }
        } else {
            EXPECT_EQ(c.clamped, c.call().ToString());
        }
    }
}
