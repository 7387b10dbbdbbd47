// CListColumn: one column of the sound list with its display and sort settings.
#pragma once

#include "CString.h"
#include "ColumnType.h"

#include <memory>

class CListColumn {
public:
    static constexpr int MIN_WIDTH = 12;
    enum Alignment { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    CListColumn(int columnType, int columnWidth, int columnAlignment)
        : type(columnType), width(columnWidth), alignment(columnAlignment) {}

    void SetWidth(int value) { width = value < MIN_WIDTH ? MIN_WIDTH : value; }

    int type;
    // Set by the application core from the text table.
    CString title;
    int width;
    int alignment;
    bool visible = true;
    // 0: not a sort key; 1..3: the first, second or third sort key.
    int sortRank = 0;
    // 0 ascending, any other value descending.
    int sortOrder = 0;
};

using ListColumnPtr = std::shared_ptr<CListColumn>;
