// Attributes of XML elements: booleans as "True"/"False", numbers as decimal
// text, defaults for missing or unreadable values.
#pragma once

#include "ComVariant.h"
#include "XmlNode.h"

namespace zel {

// Setters raise _com_error on failure.
void SetBoolAttribute(IXMLDOMElement* element, const wchar_t* name, bool value);
void SetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int value);
void SetAttribute(IXMLDOMElement* element, const wchar_t* name, const CString& value);

// Getters throw CException when the attribute is missing or cannot be read.
void GetBoolAttribute(IXMLDOMElement* element, const wchar_t* name, bool& value);
void GetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int& value);
void GetAttribute(IXMLDOMElement* element, const wchar_t* name, CString& value);
bool GetBoolAttributeDef(IXMLDOMElement* element, const wchar_t* name, bool defaultValue);
int GetIntAttributeDef(IXMLDOMElement* element, const wchar_t* name, int defaultValue);

// A raw attribute value as text; a null (absent) value or a failed
// conversion raises _com_error.
CString VarToStr(CComVariant value);
CString VarToStrDef(CComVariant value, const CString& defaultValue);
int VarToIntDef(CComVariant value, int defaultValue);

} // namespace zel
