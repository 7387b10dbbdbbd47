/*
 * Converts the bookmark folder tree to and from the "Bookmark" XML document and keeps it in the
 * database through the tree document helpers, while folder members come from T_BOOKMARK rows.
 * Saving runs SaveBookmarkTree, then SaveTreeDocument, BookmarkTreeToXml, TreeToXml and
 * WriteBookmarkTreeXml, which writes each folder depth first through WriteBookmarkNodeXml. Loading
 * runs LoadBookmarkTree inside its own transaction: it reads the document, builds the folders with
 * ReadBookmarkTreeXml and ReadBookmarkNodeXml, then attaches members found by id. A new folder is
 * made by CreateBookmarkNode, added to the tree by the caller, then stored with
 * SaveNewBookmarkFolder.
 */
#include "BookmarkTreeDocument.h"

#include "BookmarkBarItems.h"
#include "DateTime.h"
#include "DocumentStore.h"
#include "NodeCollectors.h"
#include "StorageCatch.h"
#include "TextTable.h"
#include "XmlAttributeDef.h"

// Throws when node is not a CBookmarkNode; the element is appended to parent only after its whole
// subtree was written, so a throw midway leaves parent without a partial element.
void WriteBookmarkNodeXml(IXMLDOMElement* parent, const TreeNodePtr& node)
{
    auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node);
    if (!bookmark) throw zel::CException(L"An internal logic error occurred.");
    zel::XmlElementPtr element = zel::CreateElement(zel::GetOwnerDocument(parent), L"bookmark");
    if (!element) throw zel::CException(L"Failed to create XML element.");
    zel::SetIntAttribute(element, L"id", bookmark->id);
    zel::SetAttribute(element, L"name", bookmark->GetName());
    zel::SetAttribute(element, L"time", bookmark->time);
    zel::SetIntAttribute(element, L"bar_item_index", bookmark->barItemIndex);
    zel::SetAttribute(element, L"icon_file", bookmark->GetIconFile());
    for (const TreeNodePtr& child : bookmark->GetChildren()) WriteBookmarkNodeXml(element, child);
    if (!zel::AppendChild(parent, element)) throw zel::CException(L"Failed to append XML element.");
}

bool WriteBookmarkTreeXml(IXMLDOMDocument2* document, zel::CError& errors, const TreeNodePtr& root)
{
    // The step signals failure by throwing; the bool it returns is this function's result.
    return RunStorageStep(errors, nullptr, [&] {
        auto bookmarkRoot = std::dynamic_pointer_cast<CBookmarkNode>(root);
        if (!bookmarkRoot) throw zel::CException(L"An internal logic error occurred.");
        // Renumbering comes first so the bar_item_index values written match the numbers now held
        // in memory.
        RenumberBarItems(root);
        zel::XmlElementPtr bookmarks = zel::CreateElement(document, L"bookmarks");
        if (!bookmarks) throw zel::CException(L"Failed to create XML element.");
        // The root element carries no id or name: on load the root's name is set from the text
        // table instead.
        zel::SetAttribute(bookmarks, L"time", bookmarkRoot->time);
        zel::SetIntAttribute(bookmarks, L"bar_item_index", bookmarkRoot->barItemIndex);
        zel::SetAttribute(bookmarks, L"icon_file", bookmarkRoot->GetIconFile());
        for (const TreeNodePtr& child : root->GetChildren()) WriteBookmarkNodeXml(bookmarks, child);
        ReplaceTopElement(document, bookmarks, L"bookmarks");
    });
}

bool BookmarkTreeToXml(CString& xml, zel::CError& errors, const TreeNodePtr& root)
{
    // TreeToXml supplies the document the writer fills and produces the text in xml.
    return TreeToXml(xml, errors, L"Error while saving bookmark.",
                     [&](IXMLDOMDocument2* document, zel::CError& lines) { return WriteBookmarkTreeXml(document, lines, root); });
}

bool SaveBookmarkTree(zel::CError& errors, CDataBase& database, const TreeNodePtr& root, int ownTransaction)
{
    // ownTransaction is passed through unchanged: 1 makes the save BEGIN and COMMIT itself, 0 runs
    // inside the caller's transaction.
    return SaveTreeDocument(errors, database, L"Bookmark", ownTransaction,
                            [&](CString& xml, zel::CError& lines) { return BookmarkTreeToXml(xml, lines, root); });
}

void ReadBookmarkNodeXml(IXMLDOMElement* element, int minimumId, std::set<int>& takenIds, const TreeNodePtr& parent)
{
    int id = 0;
    CString name;
    CString time;
    // id, name and time are required: if reading any of them throws, this element and its whole
    // subtree are skipped without an error.
    try {
        zel::GetIntAttribute(element, L"id", id);
        zel::GetAttribute(element, L"name", name);
        zel::GetAttribute(element, L"time", time);
    } catch (const zel::CException&) {
        return;
    }
    // A time that is not valid date-time text is kept as empty rather than rejected.
    if (!zel::IsValidDateTimeText(time)) time.Empty();
    // bar_item_index and icon_file are optional and default to 0 and empty.
    int barItemIndex = zel::GetIntAttributeDef(element, L"bar_item_index", 0);
    CString iconFile = zel::GetAttributeDef(element, L"icon_file", CString());
    // takenIds is shared by the whole document, so the first element with an id wins in document
    // order. With minimumId 1, an id of 0 is dropped without being recorded; a second id 3 fails
    // the insert and is dropped with its subtree.
    if (id < minimumId || !takenIds.insert(id).second) return;
    if (name.IsEmpty()) name = L"NO NAME";

    auto node = std::make_shared<CBookmarkNode>(id);
    node->SetName(name);
    node->time = time;
    node->barItemIndex = barItemIndex;
    node->SetIconFile(iconFile);
    // The node is attached before its children are read so they nest under it.
    parent->AddChild(node);
    for (const auto& child : zel::SelectElements(element, L"bookmark"))
        if (child) ReadBookmarkNodeXml(child, minimumId, takenIds, node);
}

bool ReadBookmarkTreeXml(std::shared_ptr<CBookmarkRootNode>& root, IXMLDOMDocument2* document, int minimumId,
                         zel::CError& errors)
{
    // root is assigned only at the end of the step, so after a failure the caller's pointer keeps
    // its earlier value.
    return RunStorageStep(errors, L"Error while loading bookmark.", [&] {
        auto tree = std::make_shared<CBookmarkRootNode>();
        zel::XmlElementPtr bookmarks = zel::SelectSingleElement(zel::GetDocumentElement(document), L"bookmarks");
        // A document without a "bookmarks" element gives an empty root, not a failure.
        if (bookmarks) {
            tree->time = zel::GetAttributeDef(bookmarks, L"time", CString());
            tree->barItemIndex = zel::GetIntAttributeDef(bookmarks, L"bar_item_index", 0);
            tree->SetIconFile(zel::GetAttributeDef(bookmarks, L"icon_file", CString()));
            std::set<int> takenIds;
            for (const auto& child : zel::SelectElements(bookmarks, L"bookmark"))
                if (child) ReadBookmarkNodeXml(child, minimumId, takenIds, tree);
        }
        // Renumbering and sorting run on every loaded tree, including an empty one.
        RenumberBarItems(tree);
        tree->SortChildren();
        root = tree;
    });
}

std::shared_ptr<CBookmarkRootNode> BookmarkTreeFromXml(IXMLDOMDocument2* document, zel::CError& errors)
{
    std::shared_ptr<CBookmarkRootNode> root;
    // minimumId 0 keeps folders with id 0; a failed read shows only as an empty pointer and the
    // messages in errors.
    ReadBookmarkTreeXml(root, document, 0, errors);
    return root;
}

bool LoadBookmarkTree(std::shared_ptr<CBookmarkRootNode>& root, zel::CError& errors, CDataBase& database,
                      const ItemIdMap& items)
{
    // The guard is declared outside the step so it outlives it; active is true exactly between a
    // successful BEGIN and the COMMIT.
    CTransactionGuard guard(database);
    return RunStorageStep(errors, L"Error while loading bookmark tree.", [&] {
        Require(database.BeginTransaction(errors));
        guard.active = true;
        zel::XmlDocumentPtr document = ReadTreeDocument(errors, database, L"Bookmark");
        Require(document != nullptr);
        std::shared_ptr<CBookmarkRootNode> tree;
        // minimumId 1: a folder id of 0 or below is dropped with its subtree.
        Require(ReadBookmarkTreeXml(tree, document, 1, errors));
        tree->SetName(texts[1][6]);
        // One pass over the table instead of one query per folder; each
        // folder's rows keep the table's order.
        std::map<int, std::vector<int64_t>> rows;
        Require(database.SelectAllBookmarks(rows, errors));
        // Rows under folder ids absent from the tree are ignored. Example: rows {2: [10, 11]} with
        // items holding only 10 give folder 2 one member.
        for (const auto& node : CollectBookmarkNodes(tree)) {
            auto found = rows.find(node->id);
            if (found == rows.end()) continue;
            for (int64_t id : found->second) {
                // A flat_map lookup is a binary search over the sorted vector.
                auto item = items.find(id);
                if (item != items.end()) node->members.push_back(item->second);
            }
        }
        Require(database.CommitTransaction(errors));
        guard.active = false;
        // The caller's root changes only after the commit succeeded.
        root = tree;
    });
}

void CollectBookmarkIds(const TreeNodePtr& node, std::set<int>& ids)
{
    // Ids are added to whatever ids already holds; the set is not cleared.
    for (const auto& bookmark : CollectBookmarkNodes(node)) ids.insert(bookmark->id);
}

bool CreateBookmarkNode(std::shared_ptr<CBookmarkNode>& node, const TreeNodePtr& root, zel::CError& errors)
{
    return RunStorageStep(errors, nullptr, [&] {
        std::set<int> ids;
        CollectBookmarkIds(root, ids);
        int id = 1;
        while (ids.count(id)) ++id;
        auto folder = std::make_shared<CBookmarkNode>(id);
        folder->SetName(texts[1][0]);
        folder->time = zel::NowText();
        // The folder is not attached to root; the caller adds it before SaveNewBookmarkFolder.
        node = folder;
    });
}

bool SaveNewBookmarkFolder(zel::CError& errors, CDataBase& database, const TreeNodePtr& root,
                           const std::shared_ptr<CBookmarkNode>& folder)
{
    return RunStorageStep(errors, nullptr, [&] {
        if (!database.DeleteFolderBookmarks(folder->id, errors)) {
            errors.AddHead(texts[99][21]);
            // This failure is raised as CAbort, not CException, after its own message was put at
            // the head of errors.
            throw zel::CAbort();
        }
        // ownTransaction 0: the save runs inside the caller's transaction.
        Require(SaveBookmarkTree(errors, database, root, 0));
    });
}
