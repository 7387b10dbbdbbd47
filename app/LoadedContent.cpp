#include "LoadedContent.h"

#include "ContentNode.h"
#include "Path.h"

#include <shlwapi.h>

#include <cwchar>

CLoadedItems SortLoadedItems(const ListItemVector& items)
{
    CLoadedItems loaded;
    loaded.byId.reserve(items.size());
    // Rows come mostly folder by folder, as folders were added: the folder of
    // the previous item is looked up once for all its neighbours, and
    // compared inside the path.
    CString lastFolder;
    ListItemVector* lastFolderItems = nullptr;
    for (const ListItemPtr& item : items) {
        const CString& path = item->GetPath();
        if (PathIsRelativeW(path)) {
            loaded.trashed.push_back(item);
            continue;
        }
        const int folderLength = zel::FileNameStart(path);
        if (!lastFolderItems || folderLength != lastFolder.GetLength() ||
            std::wmemcmp(path.GetString(), lastFolder.GetString(), static_cast<size_t>(folderLength)) != 0) {
            lastFolder = path.Left(folderLength);
            lastFolderItems = &loaded.folderItems[zel::MakeFolderKey(lastFolder)];
        }
        lastFolderItems->push_back(item);
        // Rows come in id order: each one goes in at the end.
        loaded.byId.insert_or_assign(loaded.byId.end(), item->databaseId, item);
    }
    return loaded;
}

ContentNodePtr FindSelectedFolder(const TreeNodePtr& contentRoot, const CString& path)
{
    if (path.IsEmpty() || !contentRoot) return nullptr;
    for (const TreeNodePtr& child : contentRoot->GetChildren())
        if (std::dynamic_pointer_cast<CContentTopNode>(child))
            if (ContentNodePtr found = FindContentNode(path, child)) return found;
    return nullptr;
}
