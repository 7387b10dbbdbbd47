// The document "TrashCan": for each thing in the trash folder, its name there
// and the full path it came from (doc > trashes > item name= path=).
#pragma once

#include "DataBase.h"
#include "XmlDocument.h"

#include <utility>
#include <vector>

// Name in the trash folder, full source path.
using TrashEntry = std::pair<CString, CString>;
using TrashEntries = std::vector<TrashEntry>;

// With ownTransaction inside a transaction of its own, else inside the caller's.
bool SaveTrashCan(zel::CError& errors, bool ownTransaction, CDataBase& database, const TrashEntries& entries);
// An empty list when nothing is stored yet.
bool LoadTrashCan(TrashEntries& entries, zel::CError& errors, CDataBase& database);
// Items without a name or a path are skipped.
bool TrashCanFromXml(IXMLDOMDocument2* document, TrashEntries& entries, zel::CError& errors);
