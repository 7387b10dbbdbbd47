// T_BOOKMARK: which sounds (T_CONTENT ids) each bookmark folder holds.
#pragma once

#include "BookmarkNode.h"
#include "DataBase.h"

#include <set>

bool InsertBookmarkRow(CSQLiteStmt& insert, int folderId, int64_t contentId, CDataBase& database,
                       zel::CError& errors);
// Takes the sounds with these ids out of every bookmark folder: first the
// rows, inside the caller's transaction; only when that delete succeeded the
// member lists. changed receives the folders that lost members.
bool RemoveBookmarkContents(std::set<std::shared_ptr<CBookmarkNode>>& changed, const std::set<int64_t>& contentIds,
                            const TreeNodePtr& root, CDataBase& database, zel::CError& errors);
