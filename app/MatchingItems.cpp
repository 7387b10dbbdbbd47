#include "MatchingItems.h"

void FindMatchingItems(const FolderItemMap& folders, const CSearchQuery& query, ListItemVector& results)
{
    for (const auto& [folder, items] : folders)
        for (const ListItemPtr& item : items)
            if (query.Matches(item->GetSearchText())) results.push_back(item);
}
