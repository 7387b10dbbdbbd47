// CFolderItemResolver: the items a folder reference stands for. No folder
// means the search results; a content folder has its own sounds, a bookmark
// folder its members, the trash can its entries; the store has none.
#pragma once

#include "FolderItemMap.h"
#include "TreeNode.h"

class CTrashCan;

class CFolderItemResolver {
public:
    CFolderItemResolver(const ListItemVector& searchResults, const FolderItemMap& folders, TreeNodePtr contentRoot,
                        TreeNodePtr bookmarkRoot, TreeNodePtr trashCanRoot, const CTrashCan& trashCan);

    // False for a folder that is gone or whose kind holds no sounds.
    bool Resolve(const std::weak_ptr<CTreeNode>& folder, ListItemVector& items) const;

    // The sounds of one node (its whole subtree when recursive), for the
    // tree's counts; hasCount is set for kinds that hold sounds.
    int CountNodeItems(const TreeNodePtr& node, bool recursive, bool& hasCount) const;

private:
    const ListItemVector& searchResults_;
    const FolderItemMap& folders_;
    TreeNodePtr contentRoot_;
    TreeNodePtr bookmarkRoot_;
    TreeNodePtr trashCanRoot_;
    const CTrashCan& trashCan_;
};

// True for a reference that was never set, as opposed to one whose node is gone.
bool IsNoFolder(const std::weak_ptr<CTreeNode>& folder);
