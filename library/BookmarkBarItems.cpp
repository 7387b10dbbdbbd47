/*
 * Finds bar items by walking the bookmark nodes from CollectBookmarkNodes, and keeps their bar
 * indexes dense and in order.
 */
#include "BookmarkBarItems.h"

#include "NodeCollectors.h"

#include <algorithm>

void CollectBarItems(const TreeNodePtr& node, BookmarkNodeVector& items)
{
    // Appends without clearing items, so callers pass an empty vector.
    for (const auto& bookmark : CollectBookmarkNodes(node))
        if (bookmark->barItemIndex > 0) items.push_back(bookmark);
}

bool CompareBarItemIndex(const std::shared_ptr<CBookmarkNode>& a, const std::shared_ptr<CBookmarkNode>& b)
{
    return a->barItemIndex < b->barItemIndex;
}

void GetBookmarkBarItems(const TreeNodePtr& root, BookmarkNodeVector& items)
{
    CollectBarItems(root, items);
    std::stable_sort(items.begin(), items.end(), CompareBarItemIndex);
}

int NextBarItemIndex(const TreeNodePtr& root)
{
    BookmarkNodeVector items;
    CollectBarItems(root, items);
    int next = 1;
    for (const auto& item : items)
        if (item->barItemIndex >= next) next = item->barItemIndex + 1;
    return next;
}

void RenumberBarItems(const TreeNodePtr& root)
{
    BookmarkNodeVector items;
    GetBookmarkBarItems(root, items);
    int index = 1;
    // Indexes 3, 3, 7 become 1, 2, 3, and the two 3s keep their pre-order.
    for (const auto& item : items) item->barItemIndex = index++;
}
