/*
 * Holds the per-column defaults, indexed by column id, and builds the column list from them;
 * Reorder and ApplyColumnSet rearrange and configure that list in place.
 */
#include "ListColumns.h"

#include <map>

namespace {

struct ColumnDefault {
    int width;
    int alignment;
    int titleId;  // text (2, titleId)
};

constexpr int L = CListColumn::ALIGN_LEFT;
constexpr int R = CListColumn::ALIGN_RIGHT;

// By column id.
const ColumnDefault DEFAULTS[COLUMN_NONE] = {
    {200, L, 0},  {42, L, 13},  {42, R, 6},   {42, R, 7},   {24, R, 8},   {24, R, 9},   {100, L, 5},
    {100, R, 1},  {100, L, 2},  {150, L, 4},  {150, L, 3},  {100, L, 10}, {100, L, 11}, {400, L, 12},
    {100, L, 20}, {100, L, 21}, {100, L, 22}, {100, L, 23}, {100, L, 24}, {100, L, 25}, {100, R, 26},
    {100, R, 27}, {100, R, 28}, {100, L, 29}, {100, L, 30}, {100, L, 40}, {100, L, 41}, {100, L, 42},
    {100, L, 60}, {100, L, 61}, {100, L, 62}, {100, L, 63}, {100, R, 64}, {100, R, 65}, {100, L, 66},
    {100, L, 67}, {100, L, 68},
};

// The display order of the leading columns; the constructor appends every id from
// COLUMN_SAMPLE_NAME up to COLUMN_NONE after them.
const int FIRST_COLUMNS[] = {0, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 1, 13};

} // namespace

CListColumns::CListColumns()
{
    std::vector<int> order(std::begin(FIRST_COLUMNS), std::end(FIRST_COLUMNS));
    for (int type = COLUMN_SAMPLE_NAME; type < COLUMN_NONE; ++type) order.push_back(type);
    for (int type : order)
        columns.push_back(std::make_shared<CListColumn>(type, DEFAULTS[type].width, DEFAULTS[type].alignment));
    // Dereferenced unchecked, so the file-name column must be among the columns built above.
    Find(COLUMN_FILE_NAME)->sortRank = 1;
}

ListColumnPtr CListColumns::Find(int type) const
{
    for (const ListColumnPtr& column : columns)
        if (column->type == type) return column;
    return nullptr;
}

void CListColumns::Reorder(const std::vector<int>& types)
{
    std::map<int, ListColumnPtr> byType;
    for (const ListColumnPtr& column : columns) byType[column->type] = column;
    std::vector<ListColumnPtr> ordered;
    for (int type : types) {
        auto found = byType.find(type);
        if (found == byType.end()) continue;
        ordered.push_back(found->second);
        // Erasing the match makes a repeated type find nothing the second time, and types with no
        // column are skipped.
        byType.erase(found);
    }
    // The columns not named keep their current relative order. Example: columns A, B, C and types
    // C, A, C, Z give C, A, B.
    for (const ListColumnPtr& column : columns)
        if (byType.count(column->type)) ordered.push_back(column);
    columns = ordered;
}

void CListColumns::ApplyColumnSet(const CColumnSet& set)
{
    std::vector<int> types;
    for (const CColumnEntry& entry : set) types.push_back(entry.type);
    Reorder(types);
    for (const ListColumnPtr& column : columns) {
        const CColumnEntry* entry = nullptr;
        // The first entry of a type wins; a column the set lacks ends hidden, with rank 0 and
        // ascending order.
        for (const CColumnEntry& e : set) {
            if (e.type == column->type) {
                entry = &e;
                break;
            }
        }
        column->visible = entry && entry->visible;
        column->sortRank = entry ? entry->sortRank : 0;
        column->sortOrder = entry ? entry->sortOrder : 0;
    }
}

int GetColumnTitleId(int type)
{
    // Out-of-range types yield -1 instead of reading past the table.
    return type >= 0 && type < COLUMN_NONE ? DEFAULTS[type].titleId : -1;
}
