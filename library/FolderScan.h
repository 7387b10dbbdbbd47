// The folder scan: a folder on disk as a detached tree of content folder
// nodes, and a new list item for every sound file found below it. Runs as a
// progress dialog's job on its worker thread; writes nothing to the database.
#pragma once

#include "ContentNode.h"
#include "DataBase.h"
#include "ExtensionFilter.h"
#include "ListItem.h"
#include "Path.h"
#include "ThreadProgress.h"

#include <map>
#include <memory>
#include <set>

// Item path key (MakePathKey) to item. One map shared by several scans
// makes each file read once, by the first scan that meets it.
using ListItemMap = std::map<zel::CPath, ListItemPtr>;
// Extensions with their dot.
using ExtensionSet = std::set<zel::CPath>;

// Empty when the scan failed (its reason added to progress's messages) or was
// cancelled (no message); failed is set in both cases. The items found stay in
// the map whatever the outcome. The database and the catalogue map belong to
// the store's catalogue source, which is not settled: no record is added.
std::shared_ptr<CContentTopNode> ScanSoundFolder(const zel::CPath& folder, const ExtensionSet& extensions,
                                                 const IExtensionFilter& filter,
                                                 const std::shared_ptr<CDataBase>& database,
                                                 SoundRecordMap* catalogue, ListItemMap* items,
                                                 IThreadProgress* progress);

// A folder node's name: the folder's last component, or for a drive root the
// drive itself ("D:").
CString ContentFolderName(const zel::CPath& folder);

// The recursive step, with extensions already lower-cased: a CContentTopNode
// for the top folder, a CContentNode for a sub-folder. Throws zel::CAbort on
// Cancel and zel::CException when a folder cannot be listed.
ContentNodePtr ScanContentFolder(const zel::CPath& folder, bool subFolder, const ExtensionSet& extensions,
                                 const IExtensionFilter& filter, const std::shared_ptr<CDataBase>& database,
                                 SoundRecordMap* catalogue, ListItemMap* items, IThreadProgress* progress);
