/*
 * Tests the BSTR and VARIANT wrappers: lengths that include embedded nulls, copies that get their
 * own text, access through out parameters, attach and detach, and conversion of each variant kind
 * to text. A failed conversion leaves the value as it was.
 */
#include "ComBSTR.h"
#include "ComVariant.h"

#include <gtest/gtest.h>

TEST(ComValueTest, BstrKeepsItsLengthAndOwnership)
{
    // Four characters with a null second, so the length must come from the count, not from a
    // terminator.
    CComBSTR text(CString(L"a\0b\u65E5", 4));
    EXPECT_EQ(4u, text.Length());
    CComBSTR copy(text);
    EXPECT_NE(static_cast<BSTR>(text), static_cast<BSTR>(copy));
    EXPECT_EQ(CString(L"a\0b\u65E5", 4), copy.ToString());

    CComBSTR empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(CString(), empty.ToString());

    // Taking the address frees the held text first, so the callee writes into an empty BSTR.
    BSTR* out = &copy;
    EXPECT_EQ(nullptr, *out);
    *out = SysAllocString(L"filled");
    EXPECT_EQ(CString(L"filled"), copy.ToString());
    BSTR raw = copy.Detach();
    EXPECT_TRUE(copy.IsEmpty());
    copy.Attach(raw);
    EXPECT_EQ(6u, copy.Length());
}

TEST(ComValueTest, VariantsConvertAsTheDomWritesThem)
{
    struct Case {
        CComVariant value;
        const wchar_t* text;
    };
    // -2147483647 - 1 writes the lowest int without an out-of-range literal; VariantChangeType
    // must print it in full.
    Case cases[] = {
        {CComVariant(-2147483647 - 1), L"-2147483648"},
        {CComVariant(42), L"42"},
        {CComVariant(7, VT_I4), L"7"},
        {CComVariant(L"\u65E5\u672C & <x>"), L"\u65E5\u672C & <x>"},
    };
    for (Case& c : cases) {
        ASSERT_EQ(S_OK, c.value.ChangeType(VT_BSTR)) << c.text;
        EXPECT_EQ(CString(c.text), CString(c.value.bstrVal));
    }
    EXPECT_EQ(VT_INT, CComVariant(1).vt);
    EXPECT_EQ(VT_BOOL, CComVariant(true).vt);
    EXPECT_EQ(VARIANT_TRUE, CComVariant(true).boolVal);

    CComVariant word(L"twelve");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, word.ChangeType(VT_INT));
    EXPECT_EQ(VT_BSTR, word.vt);
    CComVariant null;
    null.vt = VT_NULL;
    // A VT_NULL has no text form, so the conversion fails.
    EXPECT_TRUE(FAILED(null.ChangeType(VT_BSTR)));
}

TEST(ComValueTest, VariantCopiesAndMovesOwnTheirText)
{
    CComVariant a(L"text");
    CComVariant b(a);
    EXPECT_NE(a.bstrVal, b.bstrVal);
    CComVariant c(std::move(a));
    EXPECT_EQ(VT_EMPTY, a.vt);
    EXPECT_EQ(CString(L"text"), CString(c.bstrVal));
    VARIANT raw;
    VariantInit(&raw);
    c.Detach(&raw);
    EXPECT_EQ(VT_EMPTY, c.vt);
    b.Attach(&raw);
    EXPECT_EQ(VT_EMPTY, raw.vt);
    EXPECT_EQ(CString(L"text"), CString(b.bstrVal));
}
