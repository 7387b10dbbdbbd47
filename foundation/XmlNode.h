// Walking and building the elements of an XML document. COM failures are
// raised as _com_error or swallowed, as each function says.
#pragma once

#include "XmlDocument.h"

#include <vector>

namespace zel {

using XmlElementPtr = CComPtr<IXMLDOMElement>;

// Empty when the owner does not offer IXMLDOMDocument2; other failures raise.
XmlDocumentPtr GetOwnerDocument(IXMLDOMNode* node);
// The root element, empty when there is none; failures raise.
XmlElementPtr GetDocumentElement(IXMLDOMDocument2* document);
// A new element, not attached; empty on any failure.
XmlElementPtr CreateElement(IXMLDOMDocument2* document, const wchar_t* tagName);
// False on any failure.
bool AppendChild(IXMLDOMNode* parent, IXMLDOMNode* child);
// Every failure is ignored.
void RemoveChild(IXMLDOMNode* parent, IXMLDOMNode* child);
// The first match as an element; empty when there is none or it is not an
// element. Failures raise.
XmlElementPtr SelectSingleElement(IXMLDOMNode* node, const wchar_t* expression);
// Every match in document order; a match that is not an element gives an
// empty pointer in its place. Failures raise.
std::vector<XmlElementPtr> SelectElements(IXMLDOMNode* node, const wchar_t* expression);

} // namespace zel
