// An attribute's text, or a default when it cannot be read; the document
// readers of the library repair missing attributes with it.
#pragma once

#include "XmlAttribute.h"

namespace zel {

CString GetAttributeDef(IXMLDOMElement* element, const wchar_t* name, const CString& defaultValue);

} // namespace zel
