#include "ContentPaths.h"

#include "Path.h"
#include "Text.h"

CString RebasePath(const CString& path, const CString& oldKey, const CString& newFolder)
{
    return zel::Combine(newFolder, zel::SubString(zel::AddPathDelimiter(path), oldKey.GetLength()));
}

FolderItemMap MakeFolderItemMap(const ListItemVector& items)
{
    FolderItemMap map;
    for (const ListItemPtr& item : items)
        map[zel::MakeFolderKey(zel::ExtractFilePath(item->GetPathKey()))].push_back(item);
    return map;
}
