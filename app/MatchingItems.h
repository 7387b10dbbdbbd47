// The candidates of a search that match its query.
#pragma once

#include "FolderItemMap.h"
#include "SearchQuery.h"

// Appends to results the items of every folder of the map (in the map's
// order, each folder's items in stored order) that match the query.
void FindMatchingItems(const FolderItemMap& folders, const CSearchQuery& query, ListItemVector& results);
