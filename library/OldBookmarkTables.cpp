/*
 * Copies one old bookmark folder's rows into the new bookmark table. The folder's newer table is
 * used when present, else its older one. Each row's path is looked up in the ContentIdMap that the
 * content conversion filled, and the row is inserted under the shifted folder id. Every step runs
 * inside RunStorageStep with the conversion context text.
 */
#include "OldBookmarkTables.h"

#include "BookmarkTable.h"
#include "StorageCatch.h"
#include "Text.h"

namespace {

const wchar_t CONVERSION_CONTEXT[] = L"Error while converting bookmark table.";

CString MakeName(const wchar_t* prefix, int folderId)
{
    // -1 gives the bare prefix, the root's table. Any other id is appended in decimal, e.g.
    // "bookmark2_" with 7 gives "bookmark2_7".
    return folderId == -1 ? CString(prefix) : MakeOldTableName(prefix, folderId);
}

bool ConvertBookmarkRows(CDataBase& database, zel::CError& errors, const CString& table, int folderId,
                         const ContentIdMap& ids)
{
    return RunStorageStep(errors, CONVERSION_CONTEXT, [&] {
        SQLiteStmtPtr insert = CDataBase::PrepareBookmarkInsert(database, errors);
        Require(insert != nullptr);
        CSQLiteStmt select(database.GetHandle());
        PrepareOldTableSelect(select, table);
        while (select.NextRow()) {
            // Looked up lower-cased, the same form as the content map's keys. A path absent from
            // the map, or mapped to id 0, is skipped instead of inserted.
            auto found = ids.find(zel::LowerCase(ReadOldPath(select)));
            if (found == ids.end() || found->second == 0) continue;
            // The id shifts by one, so the old root -1 becomes 0 and old folder 3 becomes 4.
            Require(InsertBookmarkRow(*insert, folderId + 1, found->second, database, errors));
        }
    });
}

} // namespace

CString MakeBookmark2TableName(int folderId) { return MakeName(L"bookmark2_", folderId); }

CString MakeBookmarkTableName(int folderId) { return MakeName(L"bookmark", folderId); }

bool ConvertOldBookmarkTables(zel::CError& errors, CDataBase& database, int folderId, const ContentIdMap& ids)
{
    return RunStorageStep(errors, CONVERSION_CONTEXT, [&] {
        // The older table is checked only when the newer one is absent. When neither exists,
        // nothing is written.
        if (OldTableExists(database, MakeBookmark2TableName(folderId), errors))
            Require(ConvertBookmark2Table(database, errors, folderId, ids));
        else if (OldTableExists(database, MakeBookmarkTableName(folderId), errors))
            Require(ConvertBookmarkTable(database, errors, folderId, ids));
    });
}

bool ConvertBookmark2Table(CDataBase& database, zel::CError& errors, int folderId, const ContentIdMap& ids)
{
    return ConvertBookmarkRows(database, errors, MakeBookmark2TableName(folderId), folderId, ids);
}

bool ConvertBookmarkTable(CDataBase& database, zel::CError& errors, int folderId, const ContentIdMap& ids)
{
    return ConvertBookmarkRows(database, errors, MakeBookmarkTableName(folderId), folderId, ids);
}
