/*
 * Returns defaultValue whenever GetAttribute throws, whatever the exception.
 */
#include "XmlAttributeDef.h"

namespace zel {

CString GetAttributeDef(IXMLDOMElement* element, const wchar_t* name, const CString& defaultValue)
{
    try {
        CString value;
        GetAttribute(element, name, value);
        return value;
    } catch (...) {
        return defaultValue;
    }
}

} // namespace zel
