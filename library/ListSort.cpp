#include "ListSort.h"

#include "Path.h"

#include <algorithm>
#include <new>

namespace {

enum class Rule { FILE_NAME, ORDINAL, TEXT_EMPTIES_LAST, NUMERIC, NUMBER_EMPTIES_LAST };

struct SortKey {
    int column = COLUMN_FILE_NAME;
    Rule rule = Rule::FILE_NAME;
    bool descending = false;
};

constexpr size_t MAX_KEYS = 3;

using Positions = CListSorter::Positions;

// The element the sort moves: what the comparators read, taken once per
// item before sorting. The file name (the final tie-break) lies inside the
// item's path, which the sort keeps alive and unchanged; texts are taken
// only for text keys.
struct SortRef {
    const wchar_t* name;
    size_t nameLength;
    double number[MAX_KEYS];
    size_t start;
    const CString* text; // one per key slot; null when no key compares texts
};

Rule RuleOf(int column)
{
    switch (column) {
    case COLUMN_FILE_NAME:
    case COLUMN_WAVES: return Rule::FILE_NAME;
    case COLUMN_STEREO_MONO: return Rule::ORDINAL;
    case COLUMN_TIME:
    case COLUMN_SAMPLE_RATE:
    case COLUMN_SAMPLE_BITS:
    case COLUMN_CHANNELS:
    case COLUMN_SAMPLE_KEY_PITCH:
    case COLUMN_SAMPLE_KEY_SIGN: return Rule::NUMERIC;
    case COLUMN_TEMPO:
    case COLUMN_SAMPLE_TEMPO:
    case COLUMN_MUSIC_TEMPO:
    case COLUMN_SAMPLE_BEAT:
    case COLUMN_SAMPLE_BAR:
    case COLUMN_MUSIC_BEAT: return Rule::NUMBER_EMPTIES_LAST;
    default: return Rule::TEXT_EMPTIES_LAST;
    }
}

// The number a numeric key compares; 0 when the item lacks the record.
double NumberOf(const CListItem& item, int column)
{
    const auto sample = column >= COLUMN_SAMPLE_NAME ? item.GetSampleParams() : nullptr;
    switch (column) {
    case COLUMN_TIME: return item.duration;
    case COLUMN_SAMPLE_RATE: return item.sampleRate;
    case COLUMN_SAMPLE_BITS: return item.bits;
    case COLUMN_CHANNELS: return item.channels;
    case COLUMN_SAMPLE_KEY_PITCH: return sample ? sample->keyPitchId : 0;
    case COLUMN_SAMPLE_KEY_SIGN: return sample ? sample->keySignId : 0;
    case COLUMN_SAMPLE_BEAT: return sample ? sample->beatId : 0;
    case COLUMN_SAMPLE_BAR: return sample ? sample->barCount : 0;
    case COLUMN_MUSIC_BEAT: {
        auto music = item.GetMusicParams();
        return music ? music->beatId : 0;
    }
    default: {
        // Tempo: a music record's tempo counts, a sample record's does not.
        auto music = item.GetMusicParams();
        return music && music->tempo > 0 ? music->tempo : item.tempo;
    }
    }
}

bool ComparesText(Rule rule) { return rule == Rule::ORDINAL || rule == Rule::TEXT_EMPTIES_LAST; }

// texts: the slots of this item when a key compares texts, else null.
SortRef MakeSortRef(const CListItem& item, size_t start, const std::vector<SortKey>& keys, CString* texts)
{
    const CString& path = item.GetPath();
    const int nameStart = zel::FileNameStart(path);
    SortRef ref{path.GetString() + nameStart, static_cast<size_t>(path.GetLength() - nameStart), {}, start, texts};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (ComparesText(keys[i].rule)) texts[i] = item.GetColumnText(keys[i].column);
        else if (keys[i].rule != Rule::FILE_NAME) ref.number[i] = NumberOf(item, keys[i].column);
    }
    return ref;
}

// By UTF-16 code units. An inline loop: the C runtime's wmemcmp behind
// std::wstring::compare is several times slower under Wine.
int Ordinal(const wchar_t* x, size_t xLength, const wchar_t* y, size_t yLength)
{
    const size_t n = std::min(xLength, yLength);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return xLength < yLength ? -1 : xLength > yLength ? 1 : 0;
}

int Ordinal(const CString& a, const CString& b)
{
    return Ordinal(a.GetString(), a.str().size(), b.GetString(), b.str().size());
}

int NameOrder(const SortRef& a, const SortRef& b) { return Ordinal(a.name, a.nameLength, b.name, b.nameLength); }

int Numeric(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

int Compare(Rule rule, size_t slot, const SortRef& a, const SortRef& b)
{
    switch (rule) {
    case Rule::FILE_NAME:
        if (int c = NameOrder(a, b)) return c;
        return a.start < b.start ? -1 : a.start > b.start ? 1 : 0;
    case Rule::ORDINAL: return Ordinal(a.text[slot], b.text[slot]);
    case Rule::TEXT_EMPTIES_LAST: {
        const CString& x = a.text[slot];
        const CString& y = b.text[slot];
        if (x.IsEmpty() || y.IsEmpty()) return x.IsEmpty() == y.IsEmpty() ? 0 : x.IsEmpty() ? 1 : -1;
        return Ordinal(x, y);
    }
    case Rule::NUMERIC: return Numeric(a.number[slot], b.number[slot]);
    case Rule::NUMBER_EMPTIES_LAST: {
        const bool emptyA = a.number[slot] <= 0;
        const bool emptyB = b.number[slot] <= 0;
        if (emptyA || emptyB) return emptyA == emptyB ? 0 : emptyA ? 1 : -1;
        return Numeric(a.number[slot], b.number[slot]);
    }
    }
    return 0;
}

// Up to three keys: the visible sort column takes slot 1 and ends the walk;
// before it, visible columns with a sort rank fill their slot.
std::vector<SortKey> ChooseKeys(const CListColumns& columns)
{
    SortKey slots[MAX_KEYS];
    bool filled[MAX_KEYS] = {false, false, false};
    for (const ListColumnPtr& column : columns.columns) {
        if (!column->visible) continue;
        int slot = -1;
        int order = column->sortOrder;
        if (column->type == columns.sortColumn) {
            slot = 0;
            order = columns.sortOrder;
        } else if (column->sortRank >= 1 && column->sortRank <= 3) {
            slot = column->sortRank - 1;
        }
        if (slot < 0) continue;
        slots[slot] = SortKey{column->type, RuleOf(column->type), order != 0};
        filled[slot] = true;
        if (column->type == columns.sortColumn) break;
    }
    std::vector<SortKey> keys;
    for (size_t i = 0; i < MAX_KEYS; ++i)
        if (filled[i]) keys.push_back(slots[i]);
    return keys;
}

// The sort's order: by the keys, then by file name, then by the previous
// order, which breaks every tie, so that no two elements are equal.
bool Before(const std::vector<SortKey>& keys, const SortRef& a, const SortRef& b)
{
    for (size_t slot = 0; slot < keys.size(); ++slot) {
        if (int c = Compare(keys[slot].rule, slot, a, b)) return keys[slot].descending ? c > 0 : c < 0;
    }
    if (int c = NameOrder(a, b)) return c < 0;
    return a.start < b.start;
}

// The positions of items in the sort's order.
Positions SortedPositions(const std::vector<SortKey>& keys, const ListItemVector& items)
{
    const bool textKeys = std::any_of(keys.begin(), keys.end(), [](const SortKey& k) { return ComparesText(k.rule); });
    // Sized once: the references point into it.
    std::vector<CString> texts(textKeys ? items.size() * MAX_KEYS : 0);
    std::vector<SortRef> order;
    order.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        order.push_back(MakeSortRef(*items[i], i, keys, textKeys ? &texts[i * MAX_KEYS] : nullptr));
    // No two elements are equal, so the in-place sort gives the stable order
    // without a merge buffer.
    std::sort(order.begin(), order.end(), [&keys](const SortRef& a, const SortRef& b) { return Before(keys, a, b); });
    Positions positions;
    positions.reserve(order.size());
    for (const SortRef& ref : order) positions.push_back(static_cast<uint32_t>(ref.start));
    return positions;
}

// Whether positions put items in the sort's order, which then is the one
// order that does: one pass along positions, comparing neighbours.
bool PutsInOrder(const std::vector<SortKey>& keys, const ListItemVector& items, const Positions& positions)
{
    if (positions.size() != items.size()) return false;
    CString texts[2][MAX_KEYS];
    SortRef previous = MakeSortRef(*items[positions[0]], positions[0], keys, texts[0]);
    for (size_t i = 1; i < positions.size(); ++i) {
        const SortRef next = MakeSortRef(*items[positions[i]], positions[i], keys, texts[i % 2]);
        if (!Before(keys, previous, next)) return false;
        previous = next;
    }
    return true;
}

// Puts items in the order of positions.
void Reorder(ListItemVector& items, const Positions& positions)
{
    ListItemVector sorted;
    sorted.reserve(positions.size());
    // Nothing can fail from here on, so the items may be moved out.
    for (uint32_t position : positions) sorted.push_back(std::move(items[position]));
    items.swap(sorted);
}

// The keys as numbers, to tell whether two sorts order alike.
std::vector<int> KeyCodes(const std::vector<SortKey>& keys)
{
    std::vector<int> codes;
    for (const SortKey& key : keys) codes.push_back(key.column * 2 + (key.descending ? 1 : 0));
    return codes;
}

} // namespace

void SortListItems(const CListColumns& columns, ListItemVector& items)
{
    if (items.size() < 2) return;
    try {
        const std::vector<SortKey> keys = ChooseKeys(columns);
        Reorder(items, SortedPositions(keys, items));
    } catch (const std::bad_alloc&) {
        // Out of memory: the list keeps its previous order.
    }
}

void CListSorter::Sort(const CListColumns& columns, ListItemVector& items)
{
    if (items.size() < 2) return;
    try {
        const std::vector<SortKey> keys = ChooseKeys(columns);
        CKnownOrder found{{}, KeyCodes(keys), CListItem::Changes(), {}};
        found.items.reserve(items.size());
        for (const ListItemPtr& item : items) found.items.push_back(item.get());
        // Where the names alone decide, the order found for the very same
        // items holds while no path changed and no item was made; any other
        // kept order of as many items is taken when one pass confirms it.
        const bool namesDecide =
            std::all_of(keys.begin(), keys.end(), [](const SortKey& key) { return key.rule == Rule::FILE_NAME; });
        auto known = std::find_if(m_orders.begin(), m_orders.end(), [&](const CKnownOrder& order) {
            if (order.positions.size() != items.size()) return false;
            if (namesDecide && order.keys == found.keys && order.itemChanges == found.itemChanges &&
                order.items == found.items)
                return true;
            return PutsInOrder(keys, items, order.positions);
        });
        if (known != m_orders.end()) {
            found.positions = std::move(known->positions);
            m_orders.erase(known);
        } else {
            found.positions = SortedPositions(keys, items);
        }
        Reorder(items, found.positions);
        m_orders.insert(m_orders.begin(), std::move(found));
        if (m_orders.size() > KEPT_ORDERS) m_orders.pop_back();
    } catch (const std::bad_alloc&) {
        // Out of memory: the list keeps its previous order (or its new one
        // when only keeping the order failed).
    }
}
