// Saving and loading a tree document under its T_XML name: the steps that the
// content, bookmark and trash documents share.
#pragma once

#include "DataBase.h"
#include "XmlDocument.h"

#include <functional>

// Puts replacement last under the document element and removes the old
// elements of its name; raises on failure.
void ReplaceTopElement(IXMLDOMDocument2* document, IXMLDOMElement* replacement, const wchar_t* name);
// A new document with the root element "doc", filled by write, as text; on
// failure context goes to the front.
bool TreeToXml(CString& xml, zel::CError& errors, const wchar_t* context,
               const std::function<bool(IXMLDOMDocument2* document, zel::CError& errors)>& write);
// Serialises through toXml and writes the text as name; with ownTransaction 1
// inside a transaction of its own, else inside the caller's. On failure
// (99, 21) "Failed to update database." goes to the front.
bool SaveTreeDocument(zel::CError& errors, CDataBase& database, const wchar_t* name, int ownTransaction,
                      const std::function<bool(CString& xml, zel::CError& errors)>& toXml);
// The stored document, or a new one with the root element "doc" when none
// is stored yet; empty on failure (lines in the list).
zel::XmlDocumentPtr ReadTreeDocument(zel::CError& errors, CDataBase& database, const wchar_t* name);
