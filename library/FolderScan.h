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
#include <vector>

// Item path key (MakePathKey) to item. One map shared by several scans
// makes each file read once, by the first scan that meets it.
using ListItemMap = std::map<zel::CPath, ListItemPtr>;
// Extensions with their dot.
using ExtensionSet = std::set<zel::CPath>;

// A folder the scan could not list, and the system's error code.
struct CUnreadableFolder {
    zel::CPath path;
    DWORD error = NO_ERROR;
};
using UnreadableFolders = std::vector<CUnreadableFolder>;

// Each folder once, its path on one line and the system's reason on the
// next, the folders apart by a blank line: the text that names them.
CString DescribeUnreadableFolders(const UnreadableFolders& folders);

// Empty when the scan failed (its reason added to progress's messages) or was
// cancelled (no message); failed is set in both cases. The items found stay in
// the map whatever the outcome. The top folder must list: one that cannot is
// no empty folder (an update would drop the sounds of an unplugged drive). A
// sub-folder that cannot be listed (a drive's "System Volume Information")
// is left out with everything below it and appended to unreadable. The
// database and the catalogue map belong to the store's catalogue source,
// which is not settled: no record is added.
std::shared_ptr<CContentTopNode> ScanSoundFolder(const zel::CPath& folder, const ExtensionSet& extensions,
                                                 const IExtensionFilter& filter,
                                                 const std::shared_ptr<CDataBase>& database,
                                                 SoundRecordMap* catalogue, ListItemMap* items,
                                                 UnreadableFolders* unreadable, IThreadProgress* progress);

// A folder node's name: the folder's last component, or for a drive root the
// drive itself ("D:").
CString ContentFolderName(const zel::CPath& folder);

// The recursive step, with extensions already lower-cased: a CContentTopNode
// for the top folder, a CContentNode for a sub-folder; empty for a sub-folder
// that cannot be listed. Throws zel::CAbort on Cancel and zel::CException
// when the top folder cannot be listed.
ContentNodePtr ScanContentFolder(const zel::CPath& folder, bool subFolder, const ExtensionSet& extensions,
                                 const IExtensionFilter& filter, const std::shared_ptr<CDataBase>& database,
                                 SoundRecordMap* catalogue, ListItemMap* items, UnreadableFolders* unreadable,
                                 IThreadProgress* progress);
