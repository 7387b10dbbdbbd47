// CViewSettings: the view settings the view settings dialog edits; the
// application core fills it and reads it back after OK.
#pragma once

#include "CString.h"
#include "ColumnSets.h"
#include "ListColumns.h"
#include "TreeView.h"

#include <memory>
#include <set>

struct CViewSettings {
    // 0 English, 1 Japanese.
    int language = 0;
    // Content kind code of the folder in the list: picks the column set the
    // Column page edits.
    CString kindCode;
    // Only for the columns' titles.
    std::shared_ptr<CListColumns> columns;
    CColumnSets columnSets;
    // Lower case, each with its leading ".".
    std::set<CString> extensions;
    bool showItemCount = false;
    CItemCountType itemCountType = ITEM_COUNT_DIRECT;
    // 0 mono, 1 stereo.
    int waveformDrawType = 0;
};
