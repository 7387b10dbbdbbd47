/*
 * Checks that the CString class keeps the conventions the program relies on. These are
 * Windows-style format specifiers, clamped substring arguments, the counts that search and replace
 * return, tokenising without empty tokens, buffer access, lowering that matches the system's, and
 * ordering by code unit as a std::map key.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <map>

TEST(CStringTest, FormatUsesWindowsConventions)
{
    CString s;
    // In a wide format, %s takes wide text and %hs narrow text, as in the Windows runtime; %I64d
    // takes a 64-bit value, here 2 to the 40th, 1099511627776.
    s.Format(L"%s|%d|%hs|%5.2f|%I64d|%c", L"wide", -42, "narrow", 3.14159, 1LL << 40, L'x');
    EXPECT_EQ(CString(L"wide|-42|narrow| 3.14|1099511627776|x"), s);
    s.AppendFormat(L"|%08x", 0xBEEFu);
    EXPECT_EQ(CString(L"wide|-42|narrow| 3.14|1099511627776|x|0000beef"), s);
    CString big;
    // A 5000-character argument checks that long output is kept whole.
    big.Format(L"%s", CString(L'z', 5000).GetString());
    EXPECT_EQ(5000, big.GetLength());
}

TEST(CStringTest, SubstringsClampTheirArguments)
{
    CString s(L"abcdef");
    EXPECT_EQ(CString(L"cd"), s.Mid(2, 2));
    EXPECT_EQ(CString(L"ef"), s.Mid(4, 100));
    // A start past the end gives an empty string and a negative start counts as 0; lengths past
    // the end are cut at the end.
    EXPECT_EQ(CString(L""), s.Mid(9));
    EXPECT_EQ(CString(L"abcdef"), s.Mid(-3));
    EXPECT_EQ(CString(L""), s.Left(-1));
    EXPECT_EQ(CString(L"def"), s.Right(3));
    EXPECT_EQ(CString(L"abcdef"), s.Right(10));
}

TEST(CStringTest, FindAndReplace)
{
    CString s(L"a.b.c");
    EXPECT_EQ(1, s.Find(L'.'));
    EXPECT_EQ(3, s.Find(L'.', 2));
    EXPECT_EQ(-1, s.Find(L'.', 9));
    EXPECT_EQ(3, s.ReverseFind(L'.'));
    EXPECT_EQ(2, s.Find(L"b.c"));
    // Replace returns how many it replaced: the two dots each double to give a..b..c, and the next
    // line then counts four single dots.
    EXPECT_EQ(2, s.Replace(L".", L".."));
    EXPECT_EQ(CString(L"a..b..c"), s);
    EXPECT_EQ(4, s.Replace(L'.', L'/'));
    EXPECT_EQ(4, s.Remove(L'/'));
    EXPECT_EQ(CString(L"abc"), s);

    CString quotes(L"it's 'x'");
    quotes.Replace(L"'", L"''");
    EXPECT_EQ(CString(L"it''s ''x''"), quotes);
}

TEST(CStringTest, TokenizeSkipsEmptyTokens)
{
    CString s(L"  kick |snare  -hat ");
    std::vector<CString> tokens;
    int pos = 0;
    // Tokenize sets pos to -1 after the last token, which ends the loop; runs of spaces yield no
    // empty tokens, and characters such as | and - stay in their tokens.
    for (CString t = s.Tokenize(L" ", pos); pos >= 0; t = s.Tokenize(L" ", pos)) tokens.push_back(t);
    ASSERT_EQ(3u, tokens.size());
    EXPECT_EQ(CString(L"kick"), tokens[0]);
    EXPECT_EQ(CString(L"|snare"), tokens[1]);
    EXPECT_EQ(CString(L"-hat"), tokens[2]);
}

TEST(CStringTest, BufferAccessAndCase)
{
    CString s;
    // GetBuffer(10) gives room for at least 10 characters; ReleaseBuffer with no length finds the
    // length from the terminating null, here 5.
    wcscpy(s.GetBuffer(10), L"Hello");
    s.ReleaseBuffer();
    EXPECT_EQ(5, s.GetLength());
    EXPECT_EQ(CString(L"hello"), CString(s).MakeLower());
    EXPECT_EQ(CString(L"HELLO"), CString(s).MakeUpper());
    EXPECT_EQ(0, s.CompareNoCase(L"HELLO"));
    EXPECT_EQ(CString(L"x"), CString(L"  x \t").Trim());
    EXPECT_EQ(CString(L"KORVID"), CString("KORVID"));
}

// Lowered as the system lowers: every ASCII character, and texts with other
// characters among them.
TEST(CStringTest, MakeLowerAsTheSystem)
{
    std::wstring ascii;
    for (wchar_t ch = 1; ch < 0x80; ++ch) ascii += ch;
    for (const std::wstring& text : {ascii, std::wstring(L"C:\\Sounds\\\u00c4RGER\\\uff21BC.WAV"),
                                     std::wstring(L"KICK \u0130 Snare"), std::wstring()}) {
        std::wstring expected = text;
        // The expected text is lowered by CharLowerBuffW, the system's own routine; the empty text
        // is skipped because it has no first character to point at.
        if (!expected.empty()) CharLowerBuffW(&expected[0], static_cast<DWORD>(expected.size()));
        EXPECT_EQ(CString(expected.c_str()), CString(text.c_str()).MakeLower());
    }
}

TEST(CStringTest, MapKeysCompareByCodeUnit)
{
    // Keys sort by code unit value: B (0x42) before b (0x62) before U+FF21, whatever their case.
    std::map<CString, int> m;
    m[L"b"] = 2;
    m[L"B"] = 1;
    m[L"\xFF21"] = 3;
    auto it = m.begin();
    EXPECT_EQ(CString(L"B"), it->first);
    EXPECT_EQ(CString(L"b"), (++it)->first);
    EXPECT_EQ(CString(L"\xFF21"), (++it)->first);
}
