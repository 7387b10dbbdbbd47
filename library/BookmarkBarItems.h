// The bookmark bar's items: bookmark nodes (the root included) whose bar item
// index is above 0, ordered by it; equal indexes keep their pre-order.
#pragma once

#include "BookmarkNode.h"

#include <vector>

using BookmarkNodeVector = std::vector<std::shared_ptr<CBookmarkNode>>;

void CollectBarItems(const TreeNodePtr& node, BookmarkNodeVector& items);
bool CompareBarItemIndex(const std::shared_ptr<CBookmarkNode>& a, const std::shared_ptr<CBookmarkNode>& b);
void GetBookmarkBarItems(const TreeNodePtr& root, BookmarkNodeVector& items);
// One more than the highest bar item index, at least 1.
int NextBarItemIndex(const TreeNodePtr& root);
// Gives the bar items the indexes 1..n in bar order.
void RenumberBarItems(const TreeNodePtr& root);
