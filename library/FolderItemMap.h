// FolderItemMap: folder key (zel::MakeFolderKey) to the items of the sound
// files directly in that folder, and the walks over it.
#pragma once

#include "ListItem.h"

#include <cstdint>
#include <map>
#include <set>

using FolderItemMap = std::map<CString, ListItemVector>;

// Appends the items of every folder, in key order.
void CollectAllItems(const FolderItemMap& map, ListItemVector& items);
void CollectItemIds(const FolderItemMap& map, std::set<int64_t>& ids);
// The folder's items; an empty entry is created when the folder has none.
ListItemVector& FindFolderItems(const CString& folderPath, FolderItemMap& map);
// The folder's items without touching the map; empty when it has none.
const ListItemVector& LookupFolderItems(const CString& folderPath, const FolderItemMap& map);
// Replaces items with those of the folder and of every folder below it.
void CollectSubtreeItems(const FolderItemMap& map, const CString& folderPath, ListItemVector& items);
ListItemPtr FindItemByPath(const CString& path, const FolderItemMap& map);
