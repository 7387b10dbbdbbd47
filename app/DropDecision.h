// What a drop over the main window would do, decided from where the dragged
// things come from and what lies under the pointer. The editor's drop target
// asks these while the pointer moves and again at the drop.
#pragma once

#include "TreeNode.h"

enum CDropEffect { DROP_NONE = 0, DROP_COPY = 1, DROP_MOVE = 2 };

// Sounds dragged out of the list shown for source (empty for search
// results) onto the tree node target: moved into another content folder or
// between bookmark folders, copied from search results into a bookmark folder.
CDropEffect ListDropOnTree(const TreeNodePtr& source, const TreeNodePtr& target);

// The same sounds onto the bookmark bar's folder barFolder (empty over free space).
CDropEffect ListDropOnBar(const TreeNodePtr& source, const TreeNodePtr& barFolder);

// Files and folders dragged in from another program onto the tree: folders
// are registered wherever they drop on it. Sound files are refused (the
// program does nothing with them, so it promises nothing), and so is a drag
// holding both, or neither. copyOffered: the drag allows copying.
CDropEffect ShellDropOnTree(bool hasFolders, bool hasSounds, bool copyOffered);
