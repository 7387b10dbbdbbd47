// What one load of the library makes of the rows it read: the sounds in the
// trash can apart, the others by folder and by database id, and the folder
// that was selected when the program last ended.
#pragma once

#include "BookmarkTreeDocument.h"
#include "ContentNode.h"
#include "FolderItemMap.h"

struct CLoadedItems {
    // Items whose stored path is relative: they lie in the trash folder.
    ListItemVector trashed;
    FolderItemMap folderItems;
    ItemIdMap byId;
};

// Sorts the items in their order; trashed items are in neither map.
CLoadedItems SortLoadedItems(const ListItemVector& items);

// The content folder of path under the first registered folder (in child
// order) that holds it; empty for an empty path or when none does.
ContentNodePtr FindSelectedFolder(const TreeNodePtr& contentRoot, const CString& path);
