// The program keeps its trash folder ("Trashes") beside its executable; when
// a registered folder holds it (a registered drive root, say), its files are
// in the trash, not in the library, and a scan must leave them out.
#pragma once

#include "ContentNode.h"
#include "FolderScan.h"

// Drops from the scanned tree the nodes of the trash folder and below it, and
// from the scan's items every file below it.
void LeaveOutTrash(const ContentNodePtr& scanned, ListItemMap& items, const CString& trashFolder);
