/*
 * Holds each of four folder kinds' default ordered column list and merges a caller's order into
 * it. Every default entry starts with sort rank and sort order 0. Set takes only the columns the
 * kind already has, so a kind's column types never change, only their order and settings.
 */
#include "ColumnSets.h"

#include "ColumnType.h"

#include <algorithm>

namespace {

// Both helpers leave sort rank and sort order at 0.
CColumnEntry Shown(int type) { return {type, true, 0, 0}; }
CColumnEntry Hidden(int type) { return {type, false, 0, 0}; }

bool Holds(const CColumnSet& set, int type)
{
    return std::any_of(set.begin(), set.end(), [type](const CColumnEntry& e) { return e.type == type; });
}

} // namespace

CColumnSets::CColumnSets()
{
    sets_[GENERAL] = {Shown(0), Hidden(1), Shown(2), Shown(3), Shown(4), Shown(5), Hidden(7),
                      Hidden(8), Hidden(9), Hidden(10), Shown(11), Shown(12), Shown(13)};
    sets_[SAMPLE] = {Shown(0), Shown(14), Hidden(1), Shown(2), Shown(3), Shown(4), Shown(5), Shown(16), Shown(19),
                     Shown(20), Shown(21), Shown(22), Shown(23), Shown(24), Shown(11), Shown(12), Shown(13)};
    sets_[FX] = {Shown(0), Hidden(1), Shown(2), Shown(3), Shown(4), Shown(5), Shown(25), Shown(27), Shown(11),
                 Shown(12), Shown(13)};
    sets_[MUSIC] = {Shown(0), Hidden(1), Shown(2), Shown(3), Shown(4), Shown(5), Shown(29), Shown(31),
                    Shown(32), Shown(33), Shown(34), Shown(35), Shown(36), Shown(11), Shown(12), Shown(13)};
}

CColumnSets::Kind CColumnSets::KindOf(const CString& kindCode)
{
    if (kindCode == L"10") return SAMPLE;
    if (kindCode == L"20") return FX;
    if (kindCode == L"21") return MUSIC;
    // Any other code, including an empty one, selects GENERAL.
    return GENERAL;
}

// Returns a copy, so changing it leaves the stored set as it was.
CColumnSet CColumnSets::Get(const CString& kindCode) const { return sets_[KindOf(kindCode)]; }

void CColumnSets::Set(const CString& kindCode, const CColumnSet& set)
{
    CColumnSet& target = sets_[KindOf(kindCode)];
    CColumnSet merged;
    for (const CColumnEntry& entry : set)
        if (Holds(target, entry.type) && !Holds(merged, entry.type)) merged.push_back(entry);
    for (const CColumnEntry& entry : target)
        if (!Holds(merged, entry.type)) merged.push_back(entry);
    target = merged;
}
