// Conversion of the earlier layout's sound tables into T_CONTENT rows. That
// layout kept one table per registered folder ("contents2_" or, older,
// "contents" followed by the folder's id) and the user's own values in a
// table of their own ("userinfo2" or, older, "userinfo"). The old tables are
// only read; they stay in the file.
#pragma once

#include "DataBase.h"

#include <cstdint>
#include <map>

// The user's own values of one sound in the earlier layout; empty when not given.
struct COldUserInfo {
    CString tempo, key, instrument, genre, memo, tag;
};

// By the lower-cased path of the sound.
using OldUserInfoMap = std::map<CString, COldUserInfo>;

// The T_CONTENT id written for each converted sound, by its lower-cased full
// path. One map serves every folder's conversion, then the bookmarks'.
using ContentIdMap = std::map<CString, int64_t>;

// Converts the old table of one registered folder; true also when the folder
// has none. A sound already in ids (from a folder converted before) is skipped.
bool ConvertOldContentTables(zel::CError& errors, CDataBase& database, int folderId, ContentIdMap& ids);
// The row conversions of "contents2_" and "contents" followed by the folder id.
bool ConvertContents2Table(ContentIdMap& ids, CDataBase& database, int folderId, const OldUserInfoMap& users,
                           zel::CError& errors);
bool ConvertContentsTable(ContentIdMap& ids, CDataBase& database, int folderId, const OldUserInfoMap& users,
                          zel::CError& errors);

// What the old content and bookmark tables share. Their names are built from
// a prefix and a folder id only, never from stored or typed text.
CString MakeOldTableName(const wchar_t* prefix, int folderId);
// Whether the table exists; a failed query raises (its lines in errors).
bool OldTableExists(CDataBase& database, const CString& table, zel::CError& errors);
// "SELECT * FROM" the table, prepared; raises on failure.
void PrepareOldTableSelect(CSQLiteStmt& select, const CString& table);
// A text column of the current row with its quotes un-doubled; NULL is empty.
CString ReadOldText(CSQLiteStmt& select, int column);
// The sound's full path: the row's first two texts run together.
CString ReadOldPath(CSQLiteStmt& select);
