// Walks that collect the nodes of one kind from a subtree, in pre-order: the
// start node first when it is of that kind, then all its descendants, also
// below nodes of other kinds.
#pragma once

#include "BookmarkNode.h"
#include "ContentNode.h"

#include <vector>

std::vector<ContentNodePtr> CollectContentNodes(const TreeNodePtr& node);
std::vector<std::shared_ptr<CBookmarkNode>> CollectBookmarkNodes(const TreeNodePtr& node);
// Given the content root: the registered sound folders.
std::vector<std::shared_ptr<CContentTopNode>> CollectContentTopNodes(const TreeNodePtr& node);
