/*
 * Reads and writes bookmark rows, each pairing a folder id with a content id, through CDataBase.
 * The row operations run inside RunStorageStep with a failure message. RemoveBookmarkContents
 * keeps the in-memory bookmark tree in step with the table: it deletes from the table first and
 * changes the nodes' member lists only after that succeeds.
 */
#include "BookmarkTable.h"

#include "NodeCollectors.h"
#include "StorageCatch.h"

SQLiteStmtPtr CDataBase::PrepareBookmarkInsert(CDataBase& database, zel::CError& errors)
{
    // Prepares the insert once so that InsertBookmarkRow can reuse it, one row of
    // BOOKMARK_COLUMN_COUNT columns.
    return PrepareReused(database, MakeInsertSql(T_BOOKMARK, BOOKMARK_COLUMNS, 1, BOOKMARK_COLUMN_COUNT), errors);
}

bool InsertBookmarkRow(CSQLiteStmt& insert, int folderId, int64_t contentId, CDataBase& database,
                       zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to insert record.", [&] {
        // The reset drops the previous row's state; values bind in column order, folder id first
        // and then content id.
        insert.ResetForRow();
        CRowBinder bind(insert);
        bind(boost::optional<int>(folderId));
        bind(boost::optional<int64_t>(contentId));
        insert.StepDone();
    });
}

bool CDataBase::SelectBookmarks(int folderId, std::vector<int64_t>& contentIds, zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to retrieve record.", [&] {
        CSQLiteStmt select(handle_);
        // Column 2 of each matching row is read as the content id, and results are appended to
        // contentIds rather than replacing it.
        select.PrepareOrThrow(CString(L"SELECT * FROM ") + T_BOOKMARK + L" WHERE FOLDER_ID=" +
                              CString(std::to_wstring(folderId)));
        while (select.NextRow()) contentIds.push_back(sqlite3_column_int64(select.Get(), 2));
    });
}

bool CDataBase::SelectAllBookmarks(std::map<int, std::vector<int64_t>>& contentIds, zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to retrieve record.", [&] {
        CSQLiteStmt select(handle_);
        select.PrepareOrThrow(CString(L"SELECT * FROM ") + T_BOOKMARK);
        // Groups content ids by the folder id in column 1, creating a map entry only for folders
        // that have rows.
        while (select.NextRow())
            contentIds[sqlite3_column_int(select.Get(), 1)].push_back(sqlite3_column_int64(select.Get(), 2));
    });
}

bool CDataBase::DeleteBookmarkContents(CDataBase& database, const std::vector<int64_t>& contentIds, int folderId,
                                       zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to delete record.", [&] {
        // DeleteByIdList gets the statement start and the closing parenthesis to place around the
        // id list, so only rows of this folder match.
        DeleteByIdList(database,
                       CString(L"DELETE FROM ") + T_BOOKMARK + L" WHERE FOLDER_ID=" + CString(std::to_wstring(folderId)) +
                           L" AND CONTENT_ID IN (",
                       L")", contentIds);
    });
}

bool CDataBase::DeleteFolderBookmarks(int folderId, zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to delete record.", [&] {
        CSQLiteStmt statement(handle_);
        statement.PrepareOrThrow(CString(L"DELETE FROM ") + T_BOOKMARK + L" WHERE FOLDER_ID=" +
                                 CString(std::to_wstring(folderId)));
        statement.StepDone();
    });
}

bool CDataBase::DeleteBookmarksOfContents(CDataBase& database, const std::vector<int64_t>& contentIds,
                                          zel::CError& errors)
{
    return RunStorageStep(errors, L"Failed to delete record.", [&] {
        // Matches these contents in every folder.
        DeleteByIdList(database, CString(L"DELETE FROM ") + T_BOOKMARK + L" WHERE CONTENT_ID IN (", L")", contentIds);
    });
}

bool RemoveBookmarkContents(std::set<std::shared_ptr<CBookmarkNode>>& changed, const std::set<int64_t>& contentIds,
                            const TreeNodePtr& root, CDataBase& database, zel::CError& errors)
{
    changed.clear();
    // Matches every member whose database id is in contentIds, so duplicates within a folder all
    // go.
    auto isRemoved = [&](const ListItemPtr& item) { return contentIds.count(item->databaseId) > 0; };
    std::set<int64_t> removed;
    std::vector<std::shared_ptr<CBookmarkNode>> nodes = CollectBookmarkNodes(root);
    for (const auto& node : nodes) {
        for (const ListItemPtr& item : node->members)
            if (isRemoved(item)) removed.insert(item->databaseId);
    }
    // When nothing matched, no delete runs and changed stays empty.
    if (removed.empty()) return true;
    // The table changes before the tree, so a failed delete returns false with no member list
    // altered.
    if (!CDataBase::DeleteBookmarksOfContents(database, std::vector<int64_t>(removed.begin(), removed.end()), errors))
        return false;
    for (const auto& node : nodes) {
        ListItemVector kept;
        for (const ListItemPtr& item : node->members)
            if (!isRemoved(item)) kept.push_back(item);
        // A folder whose member count is unchanged lost nothing and is left out of changed.
        if (kept.size() == node->members.size()) continue;
        node->members.swap(kept);
        changed.insert(node);
    }
    return true;
}
