// Conversion of the earlier layout's bookmark tables into T_BOOKMARK rows.
// That layout kept each bookmark folder's sounds, by path, in a table named
// after the folder's id ("bookmark2_" or, older, "bookmark" followed by it;
// the bare prefix for the root). Runs after the content tables' conversion,
// whose ContentIdMap finds each sound's new row. The old tables are only read.
#pragma once

#include "OldContentTables.h"

// The root's tables carry no number; the root is passed as -1.
CString MakeBookmark2TableName(int folderId);
CString MakeBookmarkTableName(int folderId);

// Converts the old table of one bookmark folder (old id; -1 for the root)
// into rows of FOLDER_ID folderId + 1; true also when the folder has none.
// A sound that no content table held is dropped.
bool ConvertOldBookmarkTables(zel::CError& errors, CDataBase& database, int folderId, const ContentIdMap& ids);
bool ConvertBookmark2Table(CDataBase& database, zel::CError& errors, int folderId, const ContentIdMap& ids);
bool ConvertBookmarkTable(CDataBase& database, zel::CError& errors, int folderId, const ContentIdMap& ids);
