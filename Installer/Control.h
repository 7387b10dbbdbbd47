// What a page shows of one control: the AppKit front end copies it to the
// view, the script front end writes it to the transcript.
#pragma once

#include "CFString.h"

#include <vector>

struct CControl {
    CFString caption;
    bool enabled = true;
    bool visible = true;
    bool on = false;
    bool heading = false;
    // A box's frame origin in window coordinates; HIDDEN_TOP moves it out of sight.
    double y = 0;
    // Radio groups: the selected row.
    int selectedRow = 0;
    // Progress bars.
    bool indeterminate = true;
    bool animating = false;
    int max = 0;
    int value = 0;
    // Link controls: the address opened by a click.
    CFString url;
    // Check-box matrices and radio groups: one cell per row.
    std::vector<CControl> cells;
};

const double HIDDEN_TOP = 5000;
