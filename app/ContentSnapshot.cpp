/*
 * Captures every content tree node with its children, name and folder path, every item's path, the
 * folder item map and each bookmark folder's members; Restore writes all of it back, rebuilding
 * the tree from the captured child lists.
 */
#include "ContentSnapshot.h"

#include "NodeCollectors.h"

namespace {

void CollectSubtree(const TreeNodePtr& node, std::vector<TreeNodePtr>& nodes)
{
    nodes.push_back(node);
    for (const TreeNodePtr& child : node->GetChildren()) CollectSubtree(child, nodes);
}

} // namespace

CContentSnapshot::CContentSnapshot(const TreeNodePtr& contentRoot, const FolderItemMap& folderItems,
                                   const TreeNodePtr& bookmarkRoot)
    : m_folderItems(folderItems)
{
    std::vector<TreeNodePtr> nodes;
    CollectSubtree(contentRoot, nodes);
    for (const TreeNodePtr& node : nodes) {
        const auto folder = std::dynamic_pointer_cast<CContentNode>(node);
        // Only content nodes carry a path; other nodes store an empty one, which Restore never
        // applies since it sets paths only on content nodes.
        m_nodes.push_back({node, node->GetChildren(), node->GetName(), folder ? folder->GetPath() : CString()});
    }
    ListItemVector items;
    CollectAllItems(folderItems, items);
    for (const ListItemPtr& item : items) m_items.push_back({item, item->GetPath()});
    if (bookmarkRoot)
        for (const auto& folder : CollectBookmarkNodes(bookmarkRoot)) m_members.push_back({folder, folder->members});
}

void CContentSnapshot::Restore(FolderItemMap& folderItems) const
{
    // Every parent lets go of its children first, so that each node can then
    // go back under the parent it had, in its old place.
    for (const CNodeState& state : m_nodes)
        while (state.node->GetChildCount() > 0) state.node->GetChild(state.node->GetChildCount() - 1)->RemoveFromParent();
    for (const CNodeState& state : m_nodes) {
        state.node->SetName(state.name);
        if (const auto folder = std::dynamic_pointer_cast<CContentNode>(state.node)) folder->SetPath(state.path);
        // Children are re-added in their captured order, so siblings regain their old positions.
        for (const TreeNodePtr& child : state.children) state.node->AddChild(child);
    }
    for (const CItemState& state : m_items) state.item->SetPath(state.path);
    for (const CMembersState& state : m_members) state.folder->members = state.members;
    // The map is copied back whole, so folder keys added or removed since the snapshot are undone
    // too.
    folderItems = m_folderItems;
}
