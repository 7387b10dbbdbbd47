// Path arithmetic shared by the content commands that rename and move folders.
#pragma once

#include "FolderItemMap.h"

// The path of something that was below the folder whose key (lower case,
// one trailing backslash) is oldKey, once that folder is at newFolder:
// newFolder joined with the part of path after the key's length. The folder
// itself (path of the key's length) gives newFolder with a trailing backslash.
CString RebasePath(const CString& path, const CString& oldKey, const CString& newFolder);

// The items under the folder keys of their paths, each folder's items in the given order.
FolderItemMap MakeFolderItemMap(const ListItemVector& items);
