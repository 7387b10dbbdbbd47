/*
 * Writes and reads the list of trashed names and source paths as the "TrashCan" XML document in
 * the database. SaveTrashCan builds the tree through TreeToXml and stores its text with
 * WriteXmlToDb. LoadTrashCan fetches the stored document and hands it to TrashCanFromXml.
 */
#include "TrashCanDocument.h"

#include "DocumentStore.h"
#include "StorageCatch.h"
#include "XmlAttributeDef.h"
#include "XmlStore.h"

namespace {

// Throws instead of returning null, so the surrounding RunStorageStep turns a failed element into
// an error line and false.
zel::XmlElementPtr AppendElement(IXMLDOMDocument2* document, IXMLDOMNode* parent, const wchar_t* name)
{
    zel::XmlElementPtr element = zel::CreateElement(document, name);
    if (!element) throw zel::CException(L"Failed to create XML element.");
    if (!zel::AppendChild(parent, element)) throw zel::CException(L"Failed to append XML element.");
    return element;
}

} // namespace

bool SaveTrashCan(zel::CError& errors, bool ownTransaction, CDataBase& database, const TrashEntries& entries)
{
    CTransactionGuard guard(database);
    // guard.active is set only once a transaction was begun here, and cleared after its commit.
    return RunStorageStep(errors, nullptr, [&] {
        if (ownTransaction) {
            Require(database.BeginTransaction(errors));
            guard.active = true;
        }
        CString xml;
        // The builder's failures are collected in lines, the error list TreeToXml passes in.
        // Elements go under the document element, one item per entry in the order given.
        Require(TreeToXml(xml, errors, nullptr, [&](IXMLDOMDocument2* document, zel::CError& lines) {
            return RunStorageStep(lines, nullptr, [&] {
                zel::XmlElementPtr trashes = AppendElement(document, zel::GetDocumentElement(document), L"trashes");
                for (const TrashEntry& entry : entries) {
                    zel::XmlElementPtr item = AppendElement(document, trashes, L"item");
                    zel::SetAttribute(item, L"name", entry.first);
                    zel::SetAttribute(item, L"path", entry.second);
                }
            });
        }));
        Require(WriteXmlToDb(L"TrashCan", xml, database, errors));
        if (ownTransaction) {
            Require(database.CommitTransaction(errors));
            guard.active = false;
        }
    });
}

bool LoadTrashCan(TrashEntries& entries, zel::CError& errors, CDataBase& database)
{
    zel::XmlDocumentPtr document = ReadTreeDocument(errors, database, L"TrashCan");
    // A null document yields false and leaves entries untouched.
    return document && TrashCanFromXml(document, entries, errors);
}

bool TrashCanFromXml(IXMLDOMDocument2* document, TrashEntries& entries, zel::CError& errors)
{
    return RunStorageStep(errors, nullptr, [&] {
        // Read into a local and assigned only at the end, so entries keeps its old content when
        // anything throws. Without a trashes element the result is an empty list.
        TrashEntries read;
        zel::XmlElementPtr trashes = zel::SelectSingleElement(zel::GetDocumentElement(document), L"trashes");
        if (trashes) {
            for (const zel::XmlElementPtr& item : zel::SelectElements(trashes, L"item")) {
                if (!item) continue;
                // GetAttributeDef gives an empty string for an unreadable attribute, so such an
                // item fails the check below and is skipped.
                CString name = zel::GetAttributeDef(item, L"name", CString());
                CString path = zel::GetAttributeDef(item, L"path", CString());
                if (!name.IsEmpty() && !path.IsEmpty()) read.emplace_back(name, path);
            }
        }
        entries = read;
    });
}
