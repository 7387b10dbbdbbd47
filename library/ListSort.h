// Sorting of the sound list by up to three keys taken from the list's columns.
#pragma once

#include "ListColumns.h"
#include "ListItem.h"

// Reorders items stably: by the sort keys of the visible columns, then by file
// name (UTF-16 code units), then by the items' previous order. When memory runs
// out the items keep their previous order.
void SortListItems(const CListColumns& columns, ListItemVector& items);
