#include "ListSort.h"

#include "OrdinalSort.h"
#include "Path.h"

#include <algorithm>
#include <atomic>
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
// item before sorting. The file name with the previous order (the final
// tie-break) is the item's rank among the names; texts are taken only for
// text keys.
struct SortRef {
    double number[MAX_KEYS];
    uint32_t nameRank;
    uint32_t start;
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
SortRef MakeSortRef(const CListItem& item, uint32_t start, uint32_t nameRank, const std::vector<SortKey>& keys,
                    CString* texts)
{
    SortRef ref{{}, nameRank, start, texts};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (ComparesText(keys[i].rule)) texts[i] = item.GetColumnText(keys[i].column);
        else if (keys[i].rule != Rule::FILE_NAME) ref.number[i] = NumberOf(item, keys[i].column);
    }
    return ref;
}

int Ordinal(const CString& a, const CString& b)
{
    return CompareCodeUnits(a.GetString(), a.str().size(), b.GetString(), b.str().size());
}

int NameOrder(const SortRef& a, const SortRef& b)
{
    return a.nameRank < b.nameRank ? -1 : a.nameRank > b.nameRank ? 1 : 0;
}

int Numeric(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

int Compare(Rule rule, size_t slot, const SortRef& a, const SortRef& b)
{
    switch (rule) {
    case Rule::FILE_NAME: return NameOrder(a, b);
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

std::wstring_view FileNameOf(const CListItem& item)
{
    const CString& path = item.GetPath();
    const int start = zel::FileNameStart(path);
    return std::wstring_view(path.GetString() + start, static_cast<size_t>(path.GetLength() - start));
}

// Takes the file names of the items into names.
void TakeNames(const ListItemVector& items, COrdinalSort& names)
{
    names.Take(items.size(), [&items](size_t i) { return FileNameOf(*items[i]); });
}

// The order of the items by the keys, ending with the names' order.
std::vector<uint32_t> OrderByKeys(const ListItemVector& items, const std::vector<SortKey>& keys,
                                  const std::vector<uint32_t>& byName)
{
    std::vector<uint32_t> nameRank(items.size());
    for (size_t i = 0; i < byName.size(); ++i) nameRank[byName[i]] = static_cast<uint32_t>(i);
    const bool textKeys = std::any_of(keys.begin(), keys.end(), [](const SortKey& k) { return ComparesText(k.rule); });
    // Sized once: the references point into it.
    std::vector<CString> texts(textKeys ? items.size() * MAX_KEYS : 0);
    std::vector<SortRef> refs;
    refs.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        refs.push_back(MakeSortRef(*items[i], static_cast<uint32_t>(i), nameRank[i], keys,
                                   textKeys ? &texts[i * MAX_KEYS] : nullptr));

    // The name ranks break every tie, so no two elements are equal and the
    // in-place sort gives the stable order without a merge buffer.
    std::sort(refs.begin(), refs.end(), [&keys](const SortRef& a, const SortRef& b) {
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            if (int c = Compare(keys[slot].rule, slot, a, b)) return keys[slot].descending ? c > 0 : c < 0;
        }
        return a.nameRank < b.nameRank;
    });
    std::vector<uint32_t> order;
    order.reserve(refs.size());
    for (const SortRef& ref : refs) order.push_back(ref.start);
    return order;
}

// Puts the item of index order[k] at k, marking order as it goes. Cannot fail.
void Permute(ListItemVector& items, std::vector<uint32_t>& order)
{
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == k) continue;
        ListItemPtr first = std::move(items[k]);
        size_t at = k;
        while (order[at] != k) {
            const size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = static_cast<uint32_t>(at);
            at = from;
        }
        items[at] = std::move(first);
        order[at] = static_cast<uint32_t>(at);
    }
}

// The names of the sort before, kept with their memory for the next: under
// Wine the first touch of fresh memory costs more than the sort. A sort that
// runs while it is in use takes its own.
COrdinalSort keptNames;
std::atomic<bool> keptNamesBusy{false};

// Hands use the positions of items in the sort's order, which it may change.
template <class Use>
void WithSortedPositions(const std::vector<SortKey>& keys, const ListItemVector& items, Use use)
{
    COrdinalSort ownNames;
    const bool kept = !keptNamesBusy.exchange(true);
    struct Release {
        bool kept;
        ~Release()
        {
            if (kept) keptNamesBusy = false;
        }
    } release{kept};
    COrdinalSort& names = kept ? keptNames : ownNames;
    TakeNames(items, names);
    std::vector<uint32_t>& byName = names.Sort();
    // A first key by name decides every pair by itself.
    if (keys.empty() || keys[0].rule == Rule::FILE_NAME) {
        if (!keys.empty() && keys[0].descending) std::reverse(byName.begin(), byName.end());
        use(byName);
    } else {
        std::vector<uint32_t> order = OrderByKeys(items, keys, byName);
        use(order);
    }
}

// The order of two names, equal names by starting position: what the name
// ranks of a sort give, for a check that has no ranks.
int NameThenStart(const CListItem& a, uint32_t aStart, const CListItem& b, uint32_t bStart)
{
    const std::wstring_view x = FileNameOf(a), y = FileNameOf(b);
    if (int c = CompareCodeUnits(x.data(), x.size(), y.data(), y.size())) return c;
    return aStart < bStart ? -1 : aStart > bStart ? 1 : 0;
}

// Whether positions put items in the sort's order, which then is the one
// order that does: one pass along positions, comparing neighbours.
bool PutsInOrder(const std::vector<SortKey>& keys, const ListItemVector& items, const Positions& positions)
{
    if (positions.size() != items.size()) return false;
    auto before = [&keys, &items](const SortRef& a, const SortRef& b) {
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            const int c = keys[slot].rule == Rule::FILE_NAME
                              ? NameThenStart(*items[a.start], a.start, *items[b.start], b.start)
                              : Compare(keys[slot].rule, slot, a, b);
            if (c) return keys[slot].descending ? c > 0 : c < 0;
        }
        return NameThenStart(*items[a.start], a.start, *items[b.start], b.start) < 0;
    };
    CString texts[2][MAX_KEYS];
    SortRef previous = MakeSortRef(*items[positions[0]], positions[0], 0, keys, texts[0]);
    for (size_t i = 1; i < positions.size(); ++i) {
        const SortRef next = MakeSortRef(*items[positions[i]], positions[i], 0, keys, texts[i % 2]);
        if (!before(previous, next)) return false;
        previous = next;
    }
    return true;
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
        WithSortedPositions(ChooseKeys(columns), items, [&items](Positions& order) { Permute(items, order); });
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
        Positions marks;
        if (known != m_orders.end()) {
            found.positions = std::move(known->positions);
            m_orders.erase(known);
            marks = found.positions;
        } else {
            WithSortedPositions(keys, items, [&](Positions& order) {
                found.positions = order;
                marks = std::move(order);
            });
        }
        // Nothing can fail from here on: the items may be moved.
        m_orders.insert(m_orders.begin(), std::move(found));
        if (m_orders.size() > KEPT_ORDERS) m_orders.pop_back();
        Permute(items, marks);
    } catch (const std::bad_alloc&) {
        // Out of memory: the list keeps its previous order.
    }
}
