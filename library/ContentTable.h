// T_CONTENT: one row per sound file the library knows, as list items.
#pragma once

#include "DataBase.h"
#include "ListItem.h"

CDataBase::CContentRecord MakeContentRecord(const ListItemPtr& item);
// Writes the item's row through the prepared insert; newId (when given)
// receives the row's id, which the caller stores into the item.
bool InsertContentItem(int64_t* newId, zel::CError& errors, CDataBase& database, const ListItemPtr& item,
                       CSQLiteStmt& insert);
bool InsertContentRecord(zel::CError& errors, CDataBase& database, CDataBase::CContentRecord& record,
                         CSQLiteStmt& insert, int64_t* newId = nullptr);
// Rewrites the row whose ID is the item's database id.
bool UpdateContentItem(zel::CError& errors, CDataBase& database, const ListItemPtr& item, CSQLiteStmt& update);
// The row the statement is on as a new item; empty on failure.
ListItemPtr ReadContentRow(zel::CError& errors, CSQLiteStmt& statement);
