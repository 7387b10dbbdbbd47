#include "LoadedContent.h"

#include "ContentNode.h"
#include "Path.h"

#include <shlwapi.h>

CLoadedItems SortLoadedItems(const ListItemVector& items)
{
    CLoadedItems loaded;
    // Rows come mostly folder by folder, as folders were added: the folder of
    // the previous item is looked up once for all its neighbours.
    CString lastFolder;
    ListItemVector* lastFolderItems = nullptr;
    for (const ListItemPtr& item : items) {
        const CString path = item->GetPath();
        if (PathIsRelativeW(path)) {
            loaded.trashed.push_back(item);
            continue;
        }
        CString folder = zel::ExtractFilePath(path);
        if (!lastFolderItems || folder != lastFolder) {
            lastFolderItems = &loaded.folderItems[zel::MakeFolderKey(folder)];
            lastFolder = std::move(folder);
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
