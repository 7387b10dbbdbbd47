/*
 * Tests the zel XML attribute helpers on a document whose single root element is made in SetUp.
 * With sets or removes attribute v on that element and returns the element, so each table case
 * reads the same attribute under a new value. The cases cover how texts parse as booleans and
 * integers, what the Def variants fall back to and when the others throw, the texts the writers
 * store, variant conversions, and XPath selection of elements in document order.
 */
#include "XmlAttribute.h"

#include "ComApartment.h"
#include "CStringPrint.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

class XmlAttributeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CError errors;
        document = CreateXmlDocumentWithRoot(L"doc", errors);
        ASSERT_TRUE(document);
        element = GetDocumentElement(document);
        ASSERT_TRUE(element);
    }

    // The element's attribute set to text, or removed when text is null.
    IXMLDOMElement* With(const wchar_t* text)
    {
        if (text) {
            SetAttribute(element, L"v", text);
        } else {
            // After removal, the attribute must read as VT_NULL, so that the absent cases really
            // have no attribute.
            element->removeAttribute(const_cast<BSTR>(L"v"));
            CComVariant absent;
            element->getAttribute(const_cast<BSTR>(L"v"), &absent);
            EXPECT_EQ(VT_NULL, absent.vt);
        }
        return element;
    }

    // COM is declared first, so it is destroyed last, after element and document have released
    // their interfaces.
    ComApartment com;
    XmlDocumentPtr document;
    XmlElementPtr element;
};

} // namespace

TEST_F(XmlAttributeTest, BooleansReadTheirTextsAndNumbers)
{
    struct Case {
        const wchar_t* text;
        bool withFalseDefault;
        bool withTrueDefault;
    };
    // "true" and "false" match in any case; other texts are read as integers, where zero is false
    // and any other number is true; "" is false; texts that do not parse, such as "yes", "1x" or
    // "0x1", give the default.
    const Case cases[] = {
        {nullptr, false, true}, {L"TRUE", true, true},  {L"true", true, true},   {L"False", false, false},
        {L"fALSE", false, false}, {L"0", false, false}, {L"2", true, true},     {L"-1", true, true},
        {L"", false, false},      {L"yes", false, true}, {L"1x", false, true},  {L"0x1", false, true},
    };
    for (const Case& c : cases) {
        const wchar_t* shown = c.text ? c.text : L"(absent)";
        EXPECT_EQ(c.withFalseDefault, GetBoolAttributeDef(With(c.text), L"v", false)) << shown;
        EXPECT_EQ(c.withTrueDefault, GetBoolAttributeDef(With(c.text), L"v", true)) << shown;
    }
    bool value = true;
    try {
        // Text that does not parse makes GetBoolAttribute throw a CException with a fixed message
        // instead of falling back.
        GetBoolAttribute(With(L"yes"), L"v", value);
        ADD_FAILURE() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(CString(L"Failed to get attribute."), CString(e.Message()));
    }
    // An absent attribute also throws.
    EXPECT_THROW(GetBoolAttribute(With(nullptr), L"v", value), CException);
}

TEST_F(XmlAttributeTest, IntegersConvertOrFallBack)
{
    struct Case {
        const wchar_t* text;
        int expected;
    };
    const Case cases[] = {
        {L"42", 42}, {L"-7", -7}, {L"2147483647", 2147483647}, {L"2147483648", -1},
        {L"abc", -1}, {L"", -1},  {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetIntAttributeDef(With(c.text), L"v", -1)) << (c.text ? c.text : L"(absent)");
    int value = 0;
    EXPECT_THROW(GetIntAttribute(With(L"abc"), L"v", value), CException);
}

TEST_F(XmlAttributeTest, WritersUseTheFixedTexts)
{
    struct Case {
        void (*set)(IXMLDOMElement*);
        const wchar_t* stored;
    };
    // Booleans are stored as "True" and "False", the smallest int is written in full, and quotes,
    // ampersands and angle brackets read back unchanged.
    const Case cases[] = {
        {[](IXMLDOMElement* e) { SetBoolAttribute(e, L"v", true); }, L"True"},
        {[](IXMLDOMElement* e) { SetBoolAttribute(e, L"v", false); }, L"False"},
        {[](IXMLDOMElement* e) { SetIntAttribute(e, L"v", -2147483647 - 1); }, L"-2147483648"},
        {[](IXMLDOMElement* e) { SetIntAttribute(e, L"v", 1234567); }, L"1234567"},
        {[](IXMLDOMElement* e) { SetAttribute(e, L"v", L"a \"b\" & <c>"); }, L"a \"b\" & <c>"},
    };
    for (const Case& c : cases) {
        c.set(element);
        CString stored;
        GetAttribute(element, L"v", stored);
        EXPECT_EQ(CString(c.stored), stored);
    }
    // Writing to a null element throws _com_error, while reading from one with a default gives the
    // default.
    EXPECT_THROW(SetIntAttribute(nullptr, L"v", 1), _com_error);
    EXPECT_EQ(5, GetIntAttributeDef(nullptr, L"v", 5));
}

TEST_F(XmlAttributeTest, VariantConversions)
{
    CComVariant null;
    null.vt = VT_NULL;
    EXPECT_EQ(CString(L"fallback"), VarToStrDef(null, L"fallback"));
    // VarToStrDef falls back on VT_NULL, while VarToStr throws.
    EXPECT_THROW(VarToStr(null), _com_error);
    EXPECT_EQ(CString(L"12"), VarToStrDef(CComVariant(12), L"fallback"));
    EXPECT_EQ(33, VarToIntDef(CComVariant(L"33"), 0));
    // Text that does not parse as a number gives the default, and so does VT_NULL.
    EXPECT_EQ(9, VarToIntDef(CComVariant(L"thirty"), 9));
    EXPECT_EQ(9, VarToIntDef(null, 9));
}

TEST_F(XmlAttributeTest, SelectionFindsElementsInDocumentOrder)
{
    // The root gets three children in the order a, b, a, each with n set to its own name.
    for (const wchar_t* name : {L"a", L"b", L"a"}) {
        XmlElementPtr child = CreateElement(document, name);
        SetAttribute(child, L"n", name);
        ASSERT_TRUE(AppendChild(element, child));
    }
    EXPECT_TRUE(SelectElements(element, L"missing").empty());
    EXPECT_FALSE(SelectSingleElement(element, L"missing"));
    EXPECT_EQ(2u, SelectElements(element, L"a").size());
    EXPECT_EQ(3u, SelectElements(document, L"doc/*").size());

    // An attribute is not an element: its place in the result stays empty.
    std::vector<XmlElementPtr> mixed = SelectElements(element, L"b | b/@n");
    // The union yields element b and its attribute n, in document order; the attribute keeps its
    // slot, holding a null pointer.
    ASSERT_EQ(2u, mixed.size());
    EXPECT_TRUE(mixed[0]);
    EXPECT_FALSE(mixed[1]);
    EXPECT_FALSE(SelectSingleElement(element, L"b/@n"));

    XmlElementPtr b = SelectSingleElement(element, L"b");
    ASSERT_TRUE(b);
    RemoveChild(element, b);
    EXPECT_EQ(2u, SelectElements(element, L"*").size());
    // Removing b a second time, when it is no longer a child, must not throw.
    RemoveChild(element, b);
    EXPECT_FALSE(AppendChild(nullptr, b));
    // Selecting from a null node throws _com_error, while AppendChild to a null parent returns
    // false.
    EXPECT_THROW(SelectElements(nullptr, L"*"), _com_error);
}
