/*
 * Reads and writes element attributes through the DOM's variant values. Setters go through Set,
 * which rejects a null element and raises the DOM's failure. Getters fetch the variant with Get,
 * convert it with VarToStr or ToInt, and run inside AsCException so that every failure leaves as
 * CException. The Def getters catch that and return the default, while VarToStrDef and VarToIntDef
 * catch only _com_error.
 */
#include "XmlAttribute.h"

#include "ComBSTR.h"
#include "ComError.h"

#include <cwchar>

namespace zel {

namespace {

IXMLDOMElement* Required(IXMLDOMElement* element)
{
    if (!element) throw _com_error(E_POINTER);
    return element;
}

void Set(IXMLDOMElement* element, const wchar_t* name, const CComVariant& value)
{
    ThrowIfFailed(Required(element)->setAttribute(CComBSTR(name), value), element);
}

CComVariant Get(IXMLDOMElement* element, const wchar_t* name)
{
    CComVariant value;
    ThrowIfFailed(Required(element)->getAttribute(CComBSTR(name), &value), element);
    return value;
}

// Runs a getter's body with its failures turned into CException.
template <class F>
void AsCException(F body)
{
    // A CException passes through unchanged so its message is kept; other failures get a message
    // of their own.
    try {
        body();
    } catch (const CException&) {
        throw;
    } catch (const _com_error& e) {
        throw CException(e.Description());
    } catch (...) {
        throw CException(L"An unexpected exception occurred.");
    }
}

int ToInt(CComVariant value)
{
    // ChangeType converts the by-value copy in place: the text "42" becomes 42, and text that is
    // not a number fails and raises.
    ThrowIfFailed(value.ChangeType(VT_INT));
    return value.intVal;
}

// Accepts True or False in any case, or else a whole decimal number where nonzero means true:
// "TRUE" gives true, "0" false, "2" true, "1x" raises. Empty text gives false.
bool TextToBool(const CString& text)
{
    if (text.IsEmpty()) return false;
    if (text.CompareNoCase(L"True") == 0) return true;
    if (text.CompareNoCase(L"False") == 0) return false;
    wchar_t* end = nullptr;
    long number = wcstol(text, &end, 10);
    if (end == text.GetString() || *end != L'\0') throw CException(L"Failed to get attribute.");
    return number != 0;
}

} // namespace

void SetBoolAttribute(IXMLDOMElement* element, const wchar_t* name, bool value)
{
    // Booleans are stored as text, so TextToBool reads back exactly what is written here.
    Set(element, name, CComVariant(value ? L"True" : L"False"));
}

void SetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int value)
{
    Set(element, name, CComVariant(value));
}

void SetAttribute(IXMLDOMElement* element, const wchar_t* name, const CString& value)
{
    Set(element, name, CComVariant(value));
}

void GetBoolAttribute(IXMLDOMElement* element, const wchar_t* name, bool& value)
{
    AsCException([&] { value = TextToBool(VarToStr(Get(element, name))); });
}

void GetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int& value)
{
    AsCException([&] { value = ToInt(Get(element, name)); });
}

void GetAttribute(IXMLDOMElement* element, const wchar_t* name, CString& value)
{
    AsCException([&] { value = VarToStr(Get(element, name)); });
}

bool GetBoolAttributeDef(IXMLDOMElement* element, const wchar_t* name, bool defaultValue)
{
    try {
        bool value = false;
        GetBoolAttribute(element, name, value);
        return value;
    } catch (...) {
        // Any failure, including a missing attribute or text that cannot be parsed, yields the
        // default.
        return defaultValue;
    }
}

int GetIntAttributeDef(IXMLDOMElement* element, const wchar_t* name, int defaultValue)
{
    try {
        int value = 0;
        GetIntAttribute(element, name, value);
        return value;
    } catch (...) {
        return defaultValue;
    }
}

CString VarToStr(CComVariant value)
{
    ThrowIfFailed(value.ChangeType(VT_BSTR));
    return CString(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
}

CString VarToStrDef(CComVariant value, const CString& defaultValue)
{
    try {
        return VarToStr(std::move(value));
    } catch (const _com_error&) {
        return defaultValue;
    }
}

int VarToIntDef(CComVariant value, int defaultValue)
{
    try {
        return ToInt(std::move(value));
    } catch (const _com_error&) {
        return defaultValue;
    }
}

} // namespace zel
