/*
 * Implements the save and load steps shared by tree documents stored as XML text under a name. A
 * writer callback fills a new "doc" document, which is serialised; SaveTreeDocument stores the
 * text, optionally in a transaction of its own, and ReadTreeDocument parses it back. When nothing
 * is stored yet, reading gives an empty "doc" document instead.
 */
#include "DocumentStore.h"

#include "StorageCatch.h"
#include "TextTable.h"
#include "XmlNode.h"
#include "XmlStore.h"

void ReplaceTopElement(IXMLDOMDocument2* document, IXMLDOMElement* replacement, const wchar_t* name)
{
    zel::XmlElementPtr top = zel::GetDocumentElement(document);
    // The old elements are collected before the append, so the replacement, which shares their
    // name, is never among those removed.
    std::vector<zel::XmlElementPtr> old = zel::SelectElements(top, name);
    if (!zel::AppendChild(top, replacement)) throw zel::CException(L"Failed to append XML element.");
    for (const auto& element : old)
        if (element) zel::RemoveChild(top, element);
}

bool TreeToXml(CString& xml, zel::CError& errors, const wchar_t* context,
               const std::function<bool(IXMLDOMDocument2* document, zel::CError& errors)>& write)
{
    return RunStorageStep(errors, context, [&] {
        zel::XmlDocumentPtr document = zel::CreateXmlDocumentWithRoot(L"doc", errors);
        // Short-circuit order: write runs only on a created document, and serialisation only after
        // write succeeded.
        Require(document && write(document, errors) && zel::SaveXmlString(document, xml, errors));
    });
}

bool SaveTreeDocument(zel::CError& errors, CDataBase& database, const wchar_t* name, int ownTransaction,
                      const std::function<bool(CString& xml, zel::CError& errors)>& toXml)
{
    CTransactionGuard guard(database);
    return RunStorageStep(errors, texts[99][21], [&] {
        // With any value other than 1 there is no BEGIN or COMMIT here, and the guard stays
        // unarmed, so a failure leaves the rollback to the caller.
        if (ownTransaction == 1) {
            Require(database.BeginTransaction(errors));
            guard.active = true;
        }
        CString xml;
        Require(toXml(xml, errors));
        Require(WriteXmlToDb(name, xml, database, errors));
        if (ownTransaction == 1) {
            Require(database.CommitTransaction(errors));
            guard.active = false;
        }
    });
}

zel::XmlDocumentPtr ReadTreeDocument(zel::CError& errors, CDataBase& database, const wchar_t* name)
{
    CString xml;
    if (!ReadXmlFromDb(xml, errors, database, name)) return nullptr;
    // Nothing stored yet yields a fresh document rather than a parse error.
    if (xml.IsEmpty()) return zel::CreateXmlDocumentWithRoot(L"doc", errors);
    return zel::LoadXmlString(xml, errors);
}
