// The check of the library's tables when the database is opened: present and
// consistent, created in a new file, the previous version's data converted
// into them. One transaction; a failed check leaves the file as it was.
#pragma once

#include "DataBase.h"

// True after the commit. firstRun becomes true when the current tables were
// created in this run. dataFilePath is the previous version's data file,
// read only when its tables are found.
bool UpdateLibrarySchema(zel::CError& errors, CDataBase& database, bool& firstRun, const CString& dataFilePath);

// Whether every table of the current layout is there, so that the check would
// neither make nor convert anything; only reads.
bool HasCurrentSchema(zel::CError& errors, CDataBase& database, bool& current);
