/*
 * Converts the folder tree to and from the nested "content" elements of the stored "Content" XML
 * document, and loads that tree together with the T_CONTENT rows. Writing walks the tree depth
 * first, one element per node, under a fresh "contents" element that then replaces the old one;
 * SaveContentTree hands this serialisation to SaveTreeDocument. Reading walks the same elements
 * depth first: top nodes are rebuilt from full paths, and deeper nodes from their stored path
 * joined to the parent's path. The root's children are then sorted. LoadContentTree reads the
 * document and then the rows inside one transaction, which its guard rolls back when any step
 * fails.
 */
#include "ContentTreeDocument.h"

#include "ContentNode.h"
#include "DateTime.h"
#include "DocumentStore.h"
#include "Path.h"
#include "ReadAheadVfs.h"
#include "StorageCatch.h"
#include "XmlAttributeDef.h"

void WriteContentNodeXml(IXMLDOMElement* parent, const TreeNodePtr& node)
{
    // Every node handed in must be a CContentNode; anything else is treated as a broken tree and
    // aborts the whole write.
    auto content = std::dynamic_pointer_cast<CContentNode>(node);
    if (!content) throw zel::CException(L"An internal logic error occurred.");
    zel::XmlElementPtr element = zel::CreateElement(zel::GetOwnerDocument(parent), L"content");
    if (!element) throw zel::CException(L"Failed to create XML element.");
    CString path = zel::RemovePathDelimiter(content->GetPath());
    // Only top nodes keep their full path; a deeper node stores just the last component that
    // ExtractFileName gives, and ReadContentNodeXml joins it back onto the parent folder's path.
    if (!std::dynamic_pointer_cast<CContentTopNode>(content)) path = zel::ExtractFileName(path);
    zel::SetAttribute(element, L"path", path);
    zel::SetAttribute(element, L"name", content->GetName());
    zel::SetAttribute(element, L"time", content->GetTime());
    zel::SetAttribute(element, L"sho_kbn", content->GetKind());
    for (const TreeNodePtr& child : content->GetChildren()) WriteContentNodeXml(element, child);
    // The element is attached only after its whole subtree is built, so a throw from any
    // descendant leaves parent without a partial element.
    if (!zel::AppendChild(parent, element)) throw zel::CException(L"Failed to append XML element.");
}

bool WriteContentTreeXml(IXMLDOMDocument2* document, zel::CError& errors, const TreeNodePtr& root)
{
    return RunStorageStep(errors, nullptr, [&] {
        zel::XmlElementPtr contents = zel::CreateElement(document, L"contents");
        if (!contents) throw zel::CException(L"Failed to create XML element.");
        // The root itself gets no element; its children become the top-level "content" elements.
        for (const TreeNodePtr& child : root->GetChildren()) WriteContentNodeXml(contents, child);
        ReplaceTopElement(document, contents, L"contents");
    });
}

bool ContentTreeToXml(CString& xml, zel::CError& errors, const TreeNodePtr& root)
{
    return TreeToXml(xml, errors, L"Error while saving content.",
                     [&](IXMLDOMDocument2* document, zel::CError& lines) { return WriteContentTreeXml(document, lines, root); });
}

bool SaveContentTree(zel::CError& errors, CDataBase& database, const TreeNodePtr& root, int ownTransaction)
{
    return SaveTreeDocument(errors, database, L"Content", ownTransaction,
                            [&](CString& xml, zel::CError& lines) { return ContentTreeToXml(xml, lines, root); });
}

void ReadContentNodeXml(IXMLDOMElement* element, const TreeNodePtr& parent)
{
    CString path = zel::GetAttributeDef(element, L"path", CString());
    CString name = zel::GetAttributeDef(element, L"name", CString());
    CString time = zel::GetAttributeDef(element, L"time", CString());
    CString kind = zel::GetAttributeDef(element, L"sho_kbn", CString());
    // An element without a path is dropped together with all its sub-elements, since neither it
    // nor they could be placed.
    if (path.IsEmpty()) return;
    // A missing name falls back to the path's last component, and to "NO NAME" when even that is
    // empty.
    if (name.IsEmpty()) name = zel::ExtractFileName(zel::RemovePathDelimiter(path));
    if (name.IsEmpty()) name = L"NO NAME";
    // Text that is not a valid date and time is stored as empty rather than kept.
    if (!zel::IsValidDateTimeText(time)) time.Empty();

    ContentNodePtr node;
    // Only a parent that itself has a parent is a folder node; direct children of the root become
    // top nodes, which hold their full path and the stored id (-1 when the attribute is absent).
    if (parent->GetParent()) {
        auto folder = std::dynamic_pointer_cast<CContentNode>(parent);
        // A parent that is not a CContentNode takes no children, so the element and its subtree
        // are skipped.
        if (!folder) return;
        node = std::make_shared<CContentNode>();
        node->SetPath(zel::Combine(folder->GetPath(), path));
    } else {
        auto top = std::make_shared<CContentTopNode>();
        top->id = zel::GetIntAttributeDef(element, L"id", -1);
        top->SetPath(path);
        node = top;
    }
    node->SetName(name);
    node->SetTime(time);
    node->SetKind(kind);
    parent->AddChild(node);
    for (const auto& child : zel::SelectElements(element, L"content"))
        if (child) ReadContentNodeXml(child, node);
}

std::shared_ptr<CContentRootNode> ContentTreeFromXml(IXMLDOMDocument2* document, zel::CError& errors)
{
    std::shared_ptr<CContentRootNode> result;
    // On any throw, result stays empty, so callers test for nullptr; the failure lines are already
    // in errors.
    RunStorageStep(errors, L"Error while loading content tree.", [&] {
        auto root = std::make_shared<CContentRootNode>();
        zel::XmlElementPtr contents = zel::SelectSingleElement(zel::GetDocumentElement(document), L"contents");
        if (contents) {
            for (const auto& child : zel::SelectElements(contents, L"content"))
                if (child) ReadContentNodeXml(child, root);
        }
        // Only the root's children are sorted here; deeper levels keep the document's order.
        root->SortChildren();
        result = root;
    });
    return result;
}

bool LoadContentTree(CDataBase& database, zel::CError& errors, std::shared_ptr<CContentRootNode>& root,
                     ListItemVector& items)
{
    // The guard outlives the step, so a failure after BEGIN rolls back when the function returns.
    // It is armed only once BEGIN has succeeded, so a failed BEGIN triggers no rollback.
    CTransactionGuard guard(database);
    return RunStorageStep(errors, L"Error while loading content.", [&] {
        Require(database.BeginTransaction(errors));
        guard.active = true;
        std::shared_ptr<CContentRootNode> loaded;
        {
            // The document goes before the rows come, which take its memory.
            zel::XmlDocumentPtr document = ReadTreeDocument(errors, database, L"Content");
            Require(document != nullptr);
            loaded = ContentTreeFromXml(document, errors);
            Require(loaded != nullptr);
        }
        {
            // The rows lie in the file's pages mostly in order: a few hundred
            // system reads instead of one per page, without the whole file in
            // memory beside the items.
            CReadAheadScope readAhead(database.GetHandle());
            Require(CDataBase::SelectContents(database, items, errors));
        }
        Require(database.CommitTransaction(errors));
        guard.active = false;
        // root is replaced only after the commit, so on failure the caller's tree is untouched;
        // items, by contrast, is filled directly and may hold rows appended before the failure.
        root = loaded;
    });
}
