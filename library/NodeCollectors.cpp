/*
 * Collects every node of one class from a subtree by a recursive pre-order walk that appends
 * matches to a single vector. Each public collector instantiates that walk for its node class.
 */
#include "NodeCollectors.h"

namespace {

template <class Node>
void Collect(const TreeNodePtr& node, std::vector<std::shared_ptr<Node>>& found)
{
    if (!node) return;
    // A match can also be of a class derived from Node. The walk goes on into a match's children
    // as well.
    if (auto match = std::dynamic_pointer_cast<Node>(node)) found.push_back(match);
    for (const TreeNodePtr& child : node->GetChildren()) Collect(child, found);
}

template <class Node>
std::vector<std::shared_ptr<Node>> CollectOfKind(const TreeNodePtr& node)
{
    std::vector<std::shared_ptr<Node>> found;
    Collect(node, found);
    return found;
}

} // namespace

std::vector<ContentNodePtr> CollectContentNodes(const TreeNodePtr& node) { return CollectOfKind<CContentNode>(node); }

std::vector<std::shared_ptr<CBookmarkNode>> CollectBookmarkNodes(const TreeNodePtr& node)
{
    return CollectOfKind<CBookmarkNode>(node);
}

std::vector<std::shared_ptr<CContentTopNode>> CollectContentTopNodes(const TreeNodePtr& node)
{
    return CollectOfKind<CContentTopNode>(node);
}
