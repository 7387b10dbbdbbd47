#include "LoadedContent.h"

#include "ContentNode.h"
#include "Path.h"

#include <shlwapi.h>

CLoadedItems SortLoadedItems(const ListItemVector& items)
{
    CLoadedItems loaded;
    for (const ListItemPtr& item : items) {
        CString path = item->GetPath();
        if (PathIsRelativeW(path)) {
            loaded.trashed.push_back(item);
            continue;
        }
        loaded.folderItems[zel::MakeFolderKey(zel::ExtractFilePath(path))].push_back(item);
        loaded.byId[item->databaseId] = item;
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
