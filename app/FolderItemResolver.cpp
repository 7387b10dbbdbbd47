/*
 * Holds references to the search results, the folder map and the trash can, so it must not outlive
 * them, and keeps the three roots alive. Resolve chooses a source by which root's subtree the node
 * lies in, testing content, then bookmarks, then the trash. CountNodeItems instead goes by the
 * node's own type and can walk its children.
 */
#include "FolderItemResolver.h"

#include "BookmarkNode.h"
#include "ContentNode.h"
#include "TrashCan.h"

CFolderItemResolver::CFolderItemResolver(const ListItemVector& searchResults, const FolderItemMap& folders,
                                         TreeNodePtr contentRoot, TreeNodePtr bookmarkRoot, TreeNodePtr trashCanRoot,
                                         const CTrashCan& trashCan)
    : searchResults_(searchResults), folders_(folders), contentRoot_(std::move(contentRoot)),
      bookmarkRoot_(std::move(bookmarkRoot)), trashCanRoot_(std::move(trashCanRoot)), trashCan_(trashCan)
{
}

bool CFolderItemResolver::Resolve(const std::weak_ptr<CTreeNode>& folder, ListItemVector& items) const
{
    items.clear();
    // This check comes before lock(), because an expired reference also locks to null; that case
    // means the folder is gone and returns false.
    if (IsNoFolder(folder)) {
        items = searchResults_;
        return true;
    }
    TreeNodePtr node = folder.lock();
    if (!node) return false;
    if (contentRoot_ && node->IsInSubtreeOf(contentRoot_)) {
        // Looked up, not inserted: reading must not grow the map.
        if (auto content = std::dynamic_pointer_cast<CContentNode>(node))
            items = LookupFolderItems(content->GetPath(), folders_);
        return true;
    }
    if (bookmarkRoot_ && node->IsInSubtreeOf(bookmarkRoot_)) {
        if (auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node)) items = bookmark->members;
        return true;
    }
    // Any node under the trash root, not just the root itself, lists the root's entries.
    if (trashCanRoot_ && node->IsInSubtreeOf(trashCanRoot_)) {
        items = trashCan_.GetRootItems();
        return true;
    }
    return false;
}

int CFolderItemResolver::CountNodeItems(const TreeNodePtr& node, bool recursive, bool& hasCount) const
{
    if (!node) return 0;
    int count = 0;
    if (auto content = std::dynamic_pointer_cast<CContentNode>(node)) {
        count = static_cast<int>(LookupFolderItems(content->GetPath(), folders_).size());
        hasCount = true;
    } else if (auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node)) {
        count = static_cast<int>(bookmark->members.size());
        hasCount = true;
    } else if (node == trashCanRoot_) {
        count = static_cast<int>(trashCan_.GetRootItems().size());
        hasCount = true;
    }
    if (recursive)
        for (const TreeNodePtr& child : node->GetChildren()) count += CountNodeItems(child, true, hasCount);
    return count;
}

bool IsNoFolder(const std::weak_ptr<CTreeNode>& folder)
{
    const std::weak_ptr<CTreeNode> none;
    // Sharing ownership with an empty weak_ptr means there is no control block, so the reference
    // was never assigned. An expired pointer still shares its old block, so it is not counted as
    // no folder.
    return !folder.owner_before(none) && !none.owner_before(folder);
}
