/*
 * Collects and looks up ListItems grouped under folder keys. Keys come from zel::MakeFolderKey, so
 * lookups by path must convert the path the same way. Because std::map keeps keys sorted, every
 * key sharing a prefix lies in one contiguous run, which makes collecting a subtree a range scan.
 */
#include "FolderItemMap.h"

#include "Path.h"
#include "Text.h"

void CollectAllItems(const FolderItemMap& map, ListItemVector& items)
{
    for (const auto& [folder, folderItems] : map) items.insert(items.end(), folderItems.begin(), folderItems.end());
}

void CollectItemIds(const FolderItemMap& map, std::set<int64_t>& ids)
{
    for (const auto& [folder, folderItems] : map)
        for (const ListItemPtr& item : folderItems) ids.insert(item->databaseId);
}

ListItemVector& FindFolderItems(const CString& folderPath, FolderItemMap& map)
{
    // operator[] inserts an empty vector for an unknown folder, which is why this takes the map as
    // non-const.
    return map[zel::MakeFolderKey(folderPath)];
}

const ListItemVector& LookupFolderItems(const CString& folderPath, const FolderItemMap& map)
{
    // A static empty vector keeps the returned reference valid when the folder is missing.
    static const ListItemVector none;
    auto folder = map.find(zel::MakeFolderKey(folderPath));
    return folder == map.end() ? none : folder->second;
}

void CollectSubtreeItems(const FolderItemMap& map, const CString& folderPath, ListItemVector& items)
{
    items.clear();
    // Both keys end in a backslash, so D:\Sounds\Drum2\ is not below D:\Sounds\Drum\.
    const CString prefix = zel::MakeFolderKey(folderPath);
    // Keys starting with the prefix sort together from lower_bound on, so the loop stops at the
    // first key that does not start with it.
    for (auto it = map.lower_bound(prefix); it != map.end() && zel::StartsWith(it->first, prefix); ++it)
        items.insert(items.end(), it->second.begin(), it->second.end());
}

ListItemPtr FindItemByPath(const CString& path, const FolderItemMap& map)
{
    // A file is listed only under its own folder.
    const CString key = MakePathKey(path);
    // The key of the file's own folder is searched, then only that folder's items are compared by
    // path key, one by one.
    auto folder = map.find(zel::MakeFolderKey(zel::ExtractFilePath(zel::RemovePathDelimiter(path))));
    if (folder == map.end()) return nullptr;
    for (const ListItemPtr& item : folder->second)
        if (item->GetPathKey() == key) return item;
    return nullptr;
}
