// CSettings: what the settings file holds, between the file and the objects
// that own the values. A reader fills only what the file gives and what is
// to be applied; the writer needs every value the current format holds.
#pragma once

#include "CString.h"
#include "ColumnSets.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The placement of one window layout: the restored window's rectangle in
// screen pixels and the folder pane. The slim layout has no maximized state.
struct CLayoutPlacement {
    bool maximized = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int treeWidth = 0;
    bool treeShown = false;
};

// The main window's placement as older versions kept it.
struct CWindowPlacementSettings {
    bool maximized = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The folder pane's sound counts: shown, and CItemCountType.
struct CItemCountSettings {
    bool show = false;
    int type = 0;
};

// The list's sort column (CColumnType) and order (0 ascending, 1 descending).
struct CSortSettings {
    int column = 37;
    int order = 0;
};

// The layout choice of the current format; present only when the file has one.
struct CLayoutSettings {
    bool slim = false;
    int bookmarkBarHeight = 0;
};

struct CSettings {
    std::optional<int> language; // CTextTable language: 0 English, 1 Japanese
    std::optional<bool> stayOnTop;

    std::optional<double> volume; // 0..1
    std::optional<bool> looping;
    std::optional<bool> autoPlay;
    std::optional<int> autoPlayInterval; // milliseconds

    std::optional<CLayoutSettings> layout;
    std::optional<bool> showBookmarkBar;
    std::optional<CLayoutPlacement> standardPlacement;
    std::optional<CLayoutPlacement> slimPlacement;
    std::optional<CWindowPlacementSettings> window; // older versions only
    std::optional<int> treeWidth;                   // older versions only

    std::optional<CItemCountSettings> itemCount;
    std::optional<CString> selectedPath;

    std::optional<int> waveformDrawType; // 0 mono, 1 stereo
    std::optional<bool> showTimeBar;

    std::optional<CSortSettings> sort;
    // (CColumnType, width) in the file's order, the list's display order when written.
    std::vector<std::pair<int, int>> columnWidths;
    std::optional<CColumnSets> columnSets;

    std::optional<std::set<CString>> extensions;
    // Search word to the date and time of its last use.
    std::optional<std::map<CString, CString>> searchHistory;
};

// The narrowest and widest list column a file can give.
constexpr int MIN_COLUMN_WIDTH = 12;
constexpr int MAX_COLUMN_WIDTH = 32767;
int ClampColumnWidth(int width);
// The auto-play interval a file can give: the range the playback settings
// dialog accepts, so a stored value never pauses auto-play for days nor
// leaves the dialog refusing OK.
int ClampAutoPlayInterval(int milliseconds);
