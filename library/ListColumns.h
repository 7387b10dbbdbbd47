// CListColumns: all 37 columns of the sound list in display order, and the
// column chosen by a header click as the sort column.
#pragma once

#include "ColumnSets.h"
#include "ListColumn.h"

#include <vector>

class CListColumns {
public:
    // Every column visible, in the default display order, sorted by file name.
    CListColumns();
    // A copy would share its columns with the original.
    CListColumns(const CListColumns&) = delete;
    CListColumns& operator=(const CListColumns&) = delete;
    CListColumns(CListColumns&&) = default;
    CListColumns& operator=(CListColumns&&) = default;

    ListColumnPtr Find(int type) const;
    // The named types first, in the given order (repeats ignored), then the rest.
    void Reorder(const std::vector<int>& types);
    // Order, visibility and sort settings from the set; columns it lacks are hidden.
    void ApplyColumnSet(const CColumnSet& set);

    std::vector<ListColumnPtr> columns;
    int sortColumn = COLUMN_NONE;
    int sortOrder = 0;
};

// The title id of a column in category 2 of the text table.
int GetColumnTitleId(int type);
