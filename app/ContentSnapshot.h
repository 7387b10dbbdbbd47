// CContentSnapshot: the in-memory state a content command changes (the
// content tree's shape, folder paths and names, the items' paths, the folder
// item map and the bookmark folders' members), so that a command whose
// database work failed can put it all back as it was.
#pragma once

#include "BookmarkNode.h"
#include "ContentNode.h"
#include "FolderItemMap.h"

#include <vector>

class CContentSnapshot {
public:
    // bookmarkRoot may be empty when the command leaves the bookmarks alone.
    CContentSnapshot(const TreeNodePtr& contentRoot, const FolderItemMap& folderItems,
                     const TreeNodePtr& bookmarkRoot = TreeNodePtr());

    // Nodes added since are detached again, nodes removed are back in their
    // places, and the folder item map is replaced by the one taken.
    void Restore(FolderItemMap& folderItems) const;

private:
    struct CNodeState {
        TreeNodePtr node;
        TreeNodeVector children;
        CString name;
        CString path;
    };
    struct CItemState {
        ListItemPtr item;
        CString path;
    };
    struct CMembersState {
        std::shared_ptr<CBookmarkNode> folder;
        ListItemVector members;
    };

    std::vector<CNodeState> m_nodes;
    std::vector<CItemState> m_items;
    FolderItemMap m_folderItems;
    std::vector<CMembersState> m_members;
};
