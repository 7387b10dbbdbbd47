// The text of a list item that a search looks into: the displayed texts of
// its descriptive columns, lower-cased with the system's mapping.
#pragma once

#include "FolderItemMap.h"
#include "SearchQuery.h"

CString MakeItemSearchText(const CListItem& item);
// Appends to results the items of every folder of the map (in the map's
// order, each folder's items in stored order) that match the query.
void FindMatchingItems(const FolderItemMap& folders, const CSearchQuery& query, ListItemVector& results);
