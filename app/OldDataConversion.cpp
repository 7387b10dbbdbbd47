#include "OldDataConversion.h"

#include "BookmarkTreeDocument.h"
#include "ContentTreeDocument.h"
#include "DateTime.h"
#include "Files.h"
#include "NodeCollectors.h"
#include "OldBookmarkTables.h"
#include "Path.h"
#include "StorageCatch.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCanDocument.h"
#include "XmlStore.h"

namespace {

// The folder tree with its top folders' old numbers; returns the map of the
// converted sounds' new ids that the bookmark conversion needs.
ContentIdMap ConvertContent(zel::CError& errors, CDataBase& database, IXMLDOMDocument2* document,
                            const CString& time)
{
    std::shared_ptr<CContentRootNode> root = ContentTreeFromXml(document, errors);
    Require(root != nullptr);
    for (const ContentNodePtr& folder : CollectContentNodes(root)) folder->SetTime(time);
    CString xml;
    Require(ContentTreeToXml(xml, errors, root));
    Require(WriteXmlToDb(L"Content", xml, database, errors));
    ContentIdMap ids;
    // The table names come from the parsed folder numbers only.
    for (const TreeNodePtr& child : root->GetChildren())
        if (auto top = std::dynamic_pointer_cast<CContentTopNode>(child))
            Require(ConvertOldContentTables(errors, database, top->id, ids));
    return ids;
}

// The old root had no number and its folders counted from 0; the current
// tree keeps 0 for the root, so every folder moves up by one, in the tree and
// in the rows written for it.
void ConvertBookmarks(zel::CError& errors, CDataBase& database, IXMLDOMDocument2* document, const CString& time,
                      const ContentIdMap& ids)
{
    std::shared_ptr<CBookmarkRootNode> root = BookmarkTreeFromXml(document, errors);
    Require(root != nullptr);
    root->id = -1;
    for (const auto& folder : CollectBookmarkNodes(root)) {
        Require(ConvertOldBookmarkTables(errors, database, folder->id, ids));
        folder->id += 1;
        folder->time = time;
    }
    CString xml;
    Require(BookmarkTreeToXml(xml, errors, root));
    Require(WriteXmlToDb(L"Bookmark", xml, database, errors));
}

} // namespace

void ConvertOldData(zel::CError& errors, CDataBase& database, const CString& dataFilePath)
{
    CString time = zel::NowText();
    if (!zel::FileExists(dataFilePath))
        throw zel::CException(zel::FormatString(texts[99][35], zel::ExtractFileName(dataFilePath)));
    zel::XmlDocumentPtr document = zel::LoadXmlFile(dataFilePath, errors);
    Require(document != nullptr);

    ContentIdMap ids = ConvertContent(errors, database, document, time);
    ConvertBookmarks(errors, database, document, time, ids);

    TrashEntries entries;
    Require(TrashCanFromXml(document, entries, errors));
    Require(SaveTrashCan(errors, false, database, entries));
}
