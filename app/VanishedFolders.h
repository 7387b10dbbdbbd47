// Pruning the content tree of folders that are gone from the disk.
#pragma once

#include "TreeNode.h"

// Detaches, with its subtree, every content folder node at or below node
// whose path key with one trailing backslash begins with prefix (a folder
// key) and whose folder is no longer a directory; other nodes have their
// children pruned in turn.
void RemoveVanishedFolders(const TreeNodePtr& node, const CString& prefix);
