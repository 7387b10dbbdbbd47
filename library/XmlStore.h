// Named XML documents kept as one T_XML row each ("Content", "Bookmark",
// "TrashCan"). Both operations run inside the caller's transaction.
#pragma once

#include "DataBase.h"

// Replaces the document's text, or adds its row.
bool WriteXmlToDb(const CString& name, const CString& xml, CDataBase& database, zel::CError& errors);
// The stored text; without a row (or with a NULL text) xml stays as passed.
bool ReadXmlFromDb(CString& xml, zel::CError& errors, CDataBase& database, const CString& name);
