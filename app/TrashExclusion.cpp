/*
 * Removes the trash folder's files from a scan's items and its folders from the scanned tree.
 */
#include "TrashExclusion.h"

#include "NodeCollectors.h"
#include "Path.h"
#include "Text.h"

void LeaveOutTrash(const ContentNodePtr& scanned, ListItemMap& items, const CString& trashFolder)
{
    const CString key = zel::MakeFolderKey(trashFolder);
    // Keys under the trash key sort together from lower_bound on, so erasing stops at the first
    // key that does not match.
    for (auto item = items.lower_bound(key); item != items.end() && zel::StartsWith(item->first, key);)
        item = items.erase(item);
    if (!scanned) return;
    for (const ContentNodePtr& node : CollectContentNodes(scanned))
        if (node != scanned && zel::StartsWith(zel::AddPathDelimiter(node->GetPathKey()), key)) node->RemoveFromParent();
}
