// Bookmark folders: CBookmarkNode holds the sounds the user bookmarked into
// it; CBookmarkRootNode (id 0) is the always expanded root of them.
#pragma once

#include "ListItem.h"
#include "TreeNode.h"

class CBookmarkNode : public CTreeNode {
public:
    explicit CBookmarkNode(int folderId) : id(folderId) {}

    int GetImageIndex() const override;
    int GetMaskImageIndex() const override;
    bool CanRename() const override { return true; }

    // The folder's key in the bookmark table; unique in the tree, 0 only for the root.
    int id;
    // Creation or change time text.
    CString time;
    ListItemVector members;
    // 0: not on the bookmark bar; 1..n: position on the bar.
    int barItemIndex = 0;
};

class CBookmarkRootNode : public CBookmarkNode {
public:
    CBookmarkRootNode() : CBookmarkNode(0) { expanded = true; }

    bool CanRename() const override { return false; }
    bool IsCollapsible() const override { return false; }
};
