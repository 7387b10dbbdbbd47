// Column sets: the ordered columns a folder shows, one set per store
// category of content (General, Sample, FX, Music).
#pragma once

#include "CString.h"

#include <array>
#include <vector>

struct CColumnEntry {
    int type;
    bool visible;
    int sortRank;
    int sortOrder;

    bool operator==(const CColumnEntry& other) const
    {
        return type == other.type && visible == other.visible && sortRank == other.sortRank &&
               sortOrder == other.sortOrder;
    }
    bool operator!=(const CColumnEntry& other) const { return !(*this == other); }
};

using CColumnSet = std::vector<CColumnEntry>;

class CColumnSets {
public:
    enum Kind { GENERAL = 0, SAMPLE = 1, FX = 2, MUSIC = 3 };

    CColumnSets();

    // The set of a folder kind code: "10" Sample, "20" FX, "21" Music, else General.
    CColumnSet Get(const CString& kindCode) const;
    // Merges a set into the kind's set: only the kind's own columns are
    // taken, in the given order; its columns the given set lacks follow.
    void Set(const CString& kindCode, const CColumnSet& set);

    static Kind KindOf(const CString& kindCode);

    // Equal when each of the four sets holds the same entries in the same order.
    bool operator==(const CColumnSets& other) const { return sets_ == other.sets_; }
    bool operator!=(const CColumnSets& other) const { return !(*this == other); }

private:
    std::array<CColumnSet, 4> sets_;
};
