// The candidates of a search that match its query.
#pragma once

#include "FolderItemMap.h"
#include "SearchQuery.h"

// Appends to results the items of every folder of the map (in the map's
// order, each folder's items in stored order) that match the query. Ranges
// of the items are matched on threads of their own; when memory runs out,
// results holds what the ranges before found and std::bad_alloc is thrown.
void FindMatchingItems(const FolderItemMap& folders, const CSearchQuery& query, ListItemVector& results);
