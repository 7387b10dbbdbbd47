/*
 * Path helpers for folder moves: rebasing a path from an old folder key onto a new folder, and
 * grouping items by folder key.
 */
#include "ContentPaths.h"

#include "Path.h"
#include "Text.h"

CString RebasePath(const CString& path, const CString& oldKey, const CString& newFolder)
{
    // Only the folder itself lacks the key's trailing backslash.
    const CString full = path.GetLength() < oldKey.GetLength() ? zel::AddPathDelimiter(path) : path;
    // Example: with oldKey "c:\a\" (length 5) and path "C:\A\b.wav", everything from index 5 on,
    // "b.wav", is joined to newFolder.
    return zel::Combine(newFolder, zel::SubString(full, oldKey.GetLength()));
}

FolderItemMap MakeFolderItemMap(const ListItemVector& items)
{
    FolderItemMap map;
    for (const ListItemPtr& item : items)
        map[zel::MakeFolderKey(zel::ExtractFilePath(item->GetPathKey()))].push_back(item);
    return map;
}
