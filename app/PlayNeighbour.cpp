/*
 * FindPlayTarget accepts a start in the search results (a null folder), a content or bookmark
 * folder, or the trash root, and only from a row inside items. A neighbouring row wins. Otherwise
 * only a content or bookmark folder crosses into the tree neighbour of its own kind, through the
 * caller's itemsInOrder. Going forward it takes that folder's first item, going back its last.
 * PlayListOf then picks the list the player continues with.
 */
#include "PlayNeighbour.h"

#include "FolderKinds.h"

bool FindPlayTarget(const TreeNodePtr& folder, const ListItemVector& items, int index, bool next,
                    const TreeNodePtr& trashCanRoot, const FolderItemsInOrder& itemsInOrder, CPlayTarget& target)
{
    const bool content = IsContentFolder(folder);
    const bool bookmark = IsBookmarkFolder(folder);
    const bool inside = !folder || content || bookmark || (trashCanRoot && folder == trashCanRoot);
    if (!inside || index < 0 || index >= static_cast<int>(items.size())) return false;

    const int neighbour = next ? index + 1 : index - 1;
    if (neighbour >= 0 && neighbour < static_cast<int>(items.size())) {
        // otherItems stays empty here, so PlayListOf hands back the caller's own items.
        target = {folder, items[static_cast<size_t>(neighbour)], {}};
        return true;
    }
    if (!content && !bookmark) return false;

    // Only the one neighbouring node is tried: an empty folder or one of
    // another kind ends the step, even when folders beyond it hold sounds.
    TreeNodePtr other = next ? folder->GetNext() : folder->GetPrevious();
    if (!other || (content ? !IsContentFolder(other) : !IsBookmarkFolder(other))) return false;
    ListItemVector otherItems;
    if (!itemsInOrder(other, otherItems) || otherItems.empty()) return false;
    ListItemPtr item = next ? otherItems.front() : otherItems.back();
    target = {other, item, std::move(otherItems)};
    return true;
}

const ListItemVector& PlayListOf(const CPlayTarget& target, const ListItemVector& items)
{
    return target.otherItems.empty() ? items : target.otherItems;
}
