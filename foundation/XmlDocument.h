// XML documents over the MSXML 6 DOM: create, load and save files and texts.
// Failures become lines of the caller's error list, the reason after a
// context line; nothing is raised. The calling thread must have initialised COM.
#pragma once

#include "ComIds.h"
#include "ComPtr.h"
#include "Error.h"

#include <functional>

namespace zel {

using XmlDocumentPtr = CComPtr<IXMLDOMDocument2>;

// Whether a document may declare a DTD. Text from outside the program (a
// download, a file that others write) is loaded with Prohibit, so that its
// entity declarations cannot blow up or reach beyond the text.
enum class XmlDtd { Allow, Prohibit };

XmlDocumentPtr CreateXmlDocument(CError& errors);
XmlDocumentPtr CreateXmlDocumentWithRoot(const wchar_t* rootName, CError& errors);
XmlDocumentPtr LoadXmlFile(const CString& path, CError& errors, XmlDtd dtd = XmlDtd::Allow);
XmlDocumentPtr LoadXmlString(const CString& xml, CError& errors, XmlDtd dtd = XmlDtd::Allow);

// Writes the document as indented UTF-8 with a declaration. An existing file
// is moved aside first and put back when writing fails.
bool SaveXmlFile(const CString& path, IXMLDOMDocument2* document, CError& errors);
// The node's serialised text (UTF-16, not indented) into xml.
bool SaveXmlString(IXMLDOMNode* node, CString& xml, CError& errors);

// SaveXmlFile with the opening of the output stream replaced, so that tests
// can make writing fail after the backup was made.
using XmlStreamOpener = std::function<HRESULT(const CString& path, IStream** stream)>;
bool SaveXmlFile(const CString& path, IXMLDOMDocument2* document, CError& errors, const XmlStreamOpener& open);

} // namespace zel
