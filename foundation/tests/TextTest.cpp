/*
 * Table-driven checks of the zel string helpers: LowerCase handles letters beyond ASCII, Left
 * clamps its count, SubString takes the text from an index, Trim strips spaces only, StartsWith is
 * case-sensitive, and FormatString fills one %s placeholder while treating every other percent
 * sign literally.
 */
#include "Text.h"

#include <gtest/gtest.h>

TEST(TextTest, LowerCaseLeftSubStringTrim)
{
    EXPECT_EQ(CString(L"abc\x00E9\x0434"), zel::LowerCase(L"AbC\x00C9\x0414"));
    CString original(L"ABC");
    // LowerCase returns a new string and leaves its argument unchanged.
    zel::LowerCase(original);
    EXPECT_EQ(CString(L"ABC"), original);

    struct {
        int count;
        const wchar_t* result;
    } lefts[] = {{-1, L""}, {0, L""}, {2, L"ab"}, {3, L"abc"}, {9, L"abc"}};
    for (const auto& c : lefts) EXPECT_EQ(CString(c.result), zel::Left(L"abc", c.count)) << c.count;

    // "C:\Sounds\" is 10 characters, so index 10 starts at "kick.wav"; an index equal to the
    // length gives an empty string.
    EXPECT_EQ(CString(L"kick.wav"), zel::SubString(L"C:\\Sounds\\kick.wav", 10));
    EXPECT_EQ(CString(L""), zel::SubString(L"abc", 3));

    EXPECT_EQ(CString(L"a b"), zel::Trim(L"  a b  "));
    // Only spaces are stripped; the tabs just inside them stay.
    EXPECT_EQ(CString(L"\ta\t"), zel::Trim(L" \ta\t "));
    EXPECT_EQ(CString(L""), zel::Trim(L"   "));
}

TEST(TextTest, StartsWith)
{
    struct {
        const wchar_t* text;
        const wchar_t* prefix;
        bool result;
    } cases[] = {
        {L"c:\\sounds\\drums\\", L"c:\\sounds\\", true},
        {L"c:\\sounds\\", L"c:\\sounds\\", true},
        {L"c:\\sounds", L"c:\\sounds\\", false},     // prefix longer than the text
        {L"c:\\Sounds\\", L"c:\\sounds\\", false},   // case matters
        {L"", L"a", false},
        {L"ab", L"b", false},
        {L"xb", L"ab", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, zel::StartsWith(c.text, c.prefix)) << c.text << " / " << c.prefix;
}

TEST(TextTest, FormatStringReplacesOnlyTheOnePlaceholder)
{
    EXPECT_EQ(CString(L"Delete 'a.wav'?"), zel::FormatString(L"Delete '%s'?", L"a.wav"));
    // The argument and the rest of the template are taken literally.
    EXPECT_EQ(CString(L"100% of %d.wav"), zel::FormatString(L"100% of %s", L"%d.wav"));
    // Japanese brackets around the placeholder are kept, and "%n" in the argument is copied as is.
    EXPECT_EQ(CString(L"「%n」を削除"), zel::FormatString(L"「%s」を削除", L"%n"));
    EXPECT_EQ(CString(L"no placeholder"), zel::FormatString(L"no placeholder", L"x"));
}
