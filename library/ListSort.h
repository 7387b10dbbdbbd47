// Sorting of the sound list by up to three keys taken from the list's columns.
#pragma once

#include "ListColumns.h"
#include "ListItem.h"

#include <cstdint>
#include <vector>

// Reorders items stably: by the sort keys of the visible columns, then by file
// name (UTF-16 code units), then by the items' previous order. When memory runs
// out the items keep their previous order.
void SortListItems(const CListColumns& columns, ListItemVector& items);

// Sorts as SortListItems and keeps the orders of its last sorts, so that
// the same items sorted again (a folder selected again, the play folder at
// each step) take their kept order instead of a sort, in one pass: at once
// when the names alone decide and neither a path changed nor an item was
// made since, else when a pass over the items confirms that order.
class CListSorter {
public:
    void Sort(const CListColumns& columns, ListItemVector& items);

    // Positions of a sort's items in sorted order.
    using Positions = std::vector<uint32_t>;

private:
    struct CKnownOrder {
        std::vector<const CListItem*> items; // the sort's items as they came
        std::vector<int> keys;
        unsigned itemChanges;
        Positions positions;
    };
    // Each takes 12 bytes per item of its sort.
    static constexpr size_t KEPT_ORDERS = 2;
    std::vector<CKnownOrder> m_orders; // newest first
};
