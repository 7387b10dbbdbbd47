// The neighbour that "next" and "previous" step to: the next or previous row
// of the folder, or across into the one neighbouring folder of the tree (in
// pre-order) when the step leaves a content or bookmark folder.
#pragma once

#include "ListItem.h"
#include "TreeNode.h"

#include <functional>

struct CPlayTarget {
    TreeNodePtr folder; // empty for the search results
    ListItemPtr item;
    // The neighbouring folder's items in display order when the step crossed
    // into it; empty when it stayed among the starting items, which are then
    // the play list (not copied: a folder may hold tens of thousands).
    ListItemVector otherItems;
};

// Resolves a folder's items in display order; false when it has none to offer.
using FolderItemsInOrder = std::function<bool(const TreeNodePtr& folder, ListItemVector& items)>;

// items: the starting folder's items in display order; index: the starting
// item's row in them. trashCanRoot steps inside without crossing. False when
// there is no neighbour.
bool FindPlayTarget(const TreeNodePtr& folder, const ListItemVector& items, int index, bool next,
                    const TreeNodePtr& trashCanRoot, const FolderItemsInOrder& itemsInOrder, CPlayTarget& target);

// The target folder's items in display order: items are the starting items
// that FindPlayTarget was given.
const ListItemVector& PlayListOf(const CPlayTarget& target, const ListItemVector& items);
