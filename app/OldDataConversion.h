// Conversion of the previous version's library: its per-folder sound and
// bookmark tables and the folder tree, bookmark tree and trash entries of its
// XML data file become the current tables and documents. Runs inside the
// schema check's transaction; the old tables are only read.
#pragma once

#include "DataBase.h"

// Raises zel::CAbort after a step that filled errors, zel::CException with a
// message otherwise. Every converted folder gets one time stamp.
void ConvertOldData(zel::CError& errors, CDataBase& database, const CString& dataFilePath);
