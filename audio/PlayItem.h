// CPlayItem: one entry of the play list, made from a list item.
#pragma once

#include "CString.h"

#include <memory>

struct CPlayItem {
    CPlayItem(int serial, const CString& path, double duration) : serial(serial), path(path), duration(duration) {}

    int serial;       // the list item's serial number; entries are matched by it
    CString path;
    double duration;  // seconds, as the list item reported it
};

using PlayItemPtr = std::shared_ptr<CPlayItem>;
