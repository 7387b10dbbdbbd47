/*
 * Checks that CError joins its lines with blank lines and keeps head and tail order, and that
 * copies and Clear behave independently. Checks that CException converts its wide message once
 * into a narrow what() text that copies carry along, even when some characters are
 * unrepresentable. Checks that SysErrorMessage returns system text with no trailing line break for
 * known codes and a hexadecimal fallback for unknown ones.
 */
#include "Error.h"

#include <gtest/gtest.h>

using zel::CError;
using zel::CException;

TEST(CErrorTest, JoinsLinesWithBlankLines)
{
    struct Case {
        std::vector<const wchar_t*> lines;
        const wchar_t* text;
    } cases[] = {
        {{}, L""},
        {{L"only"}, L"only"},
        {{L"a", L"b"}, L"a\n\nb"},
        // An empty first line leaves the text empty, so the next line takes no separator.
        {{L"", L"b"}, L"b"},
        {{L"a", L""}, L"a\n\n"},
    };
    // A fresh CError for each case keeps lines from earlier cases out of the joined text.
    for (const Case& c : cases) {
        CError error;
        for (const wchar_t* line : c.lines) error.AddTail(line);
        EXPECT_EQ(CString(c.text), error.GetText());
    }
}

TEST(CErrorTest, HeadAndTailKeepOrderFromGeneralToParticular)
{
    CError error;
    error.AddTail(L"B");
    // AddHead places A before the B added earlier, so the order becomes A, B, C.
    error.AddHead(L"A");
    error.AddTail(L"C");
    EXPECT_EQ(CString(L"A\n\nB\n\nC"), error.GetText());

    // The copy keeps its lines after the source is cleared, so the two objects hold separate text.
    CError copy(error);
    error.Clear();
    EXPECT_EQ(CString(L""), error.GetText());
    EXPECT_EQ(CString(L"A\n\nB\n\nC"), copy.GetText());
}

TEST(CExceptionTest, WhatIsCachedAndTravelsWithCopies)
{
    CException error(CString(L"disk full"));
    const char* first = error.what();
    EXPECT_STREQ("disk full", first);
    // Getting the same pointer twice shows the narrow text is converted once and kept, not rebuilt
    // on each call.
    EXPECT_EQ(first, error.what());
    CException copy(error);
    EXPECT_STREQ("disk full", copy.what());
    EXPECT_STREQ(L"disk full", copy.Message());
}

TEST(CExceptionTest, UnrepresentableCharactersStillConvert)
{
    // Characters outside the ANSI code page are replaced, not refused.
    CException error(L"\x0416\x4E2D\xD83C\xDFB5 ok");
    std::string narrow = error.what();
    // The fallback sentence must not appear, because the conversion substitutes characters instead
    // of failing.
    EXPECT_NE(std::string("(Failed to convert error message.)"), narrow);
    EXPECT_NE(std::string::npos, narrow.find(" ok"));
}

TEST(CExceptionTest, IsAStandardException)
{
    try {
        throw CException(L"boom");
    } catch (const std::exception& e) {
        EXPECT_STREQ("boom", e.what());
    }
}

TEST(SysErrorMessageTest, SystemTextWithoutTrailingLineBreaks)
{
    for (DWORD code : {DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_ACCESS_DENIED), DWORD(E_OUTOFMEMORY)}) {
        CString text = zel::SysErrorMessage(code);
        ASSERT_FALSE(text.IsEmpty()) << code;
        wchar_t last = text[text.GetLength() - 1];
        EXPECT_NE(L'\n', last) << code;
        EXPECT_NE(L'\r', last) << code;
        // Find returns -1 when the text is absent, so a nonzero result means these known codes did
        // not fall back to the hex form.
        EXPECT_NE(0, text.Find(L"HRESULT 0x")) << code;
    }
}

TEST(SysErrorMessageTest, UnknownCodeGivesHexadecimalForm)
{
    // The fallback is lowercase and zero-padded to eight digits: 0xFFF7 becomes 0x0000fff7.
    EXPECT_EQ(CString(L"HRESULT 0x2badf00d"), zel::SysErrorMessage(0x2BADF00D));
    EXPECT_EQ(CString(L"HRESULT 0x0000fff7"), zel::SysErrorMessage(0xFFF7));
}
