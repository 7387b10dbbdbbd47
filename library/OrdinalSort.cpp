#include "OrdinalSort.h"

#include "ParallelRanges.h"

#include <algorithm>
#include <utility>

// A three-way radix quicksort (partitions on the code units at one depth,
// then the entries that agree there on the next units): each text is read
// about once per four distinguishing code units instead of on every one of
// the n log n comparisons of a plain sort, which under a large list cost
// more in cache misses than in comparing.

namespace {

constexpr size_t HEAD_UNITS = 4;
// Below this many texts a range is not worth a thread of its own.
constexpr size_t TEXTS_PER_RANGE = 4096;
// Below this size an insertion sort is faster than partitioning.
constexpr ptrdiff_t SMALL_RANGE = 16;

// Partitions allowed at one depth before the plain sort takes over: twice
// what halving would need.
int Budget(ptrdiff_t count)
{
    int levels = 0;
    for (; count > 1; count /= 2) ++levels;
    return 2 * levels;
}

template <class T>
const T& Median(const T& a, const T& b, const T& c)
{
    if (a < b) return b < c ? b : a < c ? c : a;
    return a < c ? a : b < c ? c : b;
}

} // namespace

// An inline loop: the C runtime's wmemcmp behind std::wstring::compare is
// several times slower under Wine.
int CompareCodeUnits(const wchar_t* x, size_t xLength, const wchar_t* y, size_t yLength)
{
    const size_t n = std::min(xLength, yLength);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return xLength < yLength ? -1 : xLength > yLength ? 1 : 0;
}

void COrdinalSort::Take(size_t count, const std::function<std::wstring_view(size_t index)>& textOf)
{
    units_.resize(ParallelRangeCount(count, TEXTS_PER_RANGE));
    entries_.resize(count);
    RunRangesInParallel(count, TEXTS_PER_RANGE, [&](size_t range, size_t begin, size_t end) {
        size_t length = 0;
        for (size_t i = begin; i < end; ++i) {
            const std::wstring_view text = textOf(i);
            entries_[i] = Entry{0, text.data(), static_cast<uint32_t>(text.size()), static_cast<uint32_t>(i)};
            length += text.size();
        }
        // Sized once: the entries point into it.
        std::vector<wchar_t>& units = units_[range];
        units.resize(length);
        wchar_t* at = units.data();
        for (size_t i = begin; i < end; ++i) {
            Entry& entry = entries_[i];
            std::copy(entry.text, entry.text + entry.length, at);
            entry.text = at;
            entry.head = Head(entry, 0);
            at += entry.length;
        }
    });
}

std::vector<uint32_t>& COrdinalSort::Sort()
{
    SortRange(entries_.data(), entries_.data() + entries_.size(), 0, Budget(static_cast<ptrdiff_t>(entries_.size())));
    order_.clear();
    for (const Entry& entry : entries_) order_.push_back(entry.index);
    return order_;
}

uint64_t COrdinalSort::Head(const Entry& entry, size_t depth) const
{
    uint64_t head = 0;
    for (size_t at = depth; at < depth + HEAD_UNITS; ++at)
        head = head << 16 | (at < entry.length ? static_cast<uint16_t>(entry.text[at]) : 0);
    return head;
}

// Different heads order two texts as their code units do: where the heads
// first differ, either both texts have a unit or the one that has ended
// shows 0 against a unit above 0, and a proper prefix comes first.
bool COrdinalSort::Less(const Entry& a, const Entry& b, size_t depth) const
{
    if (a.head != b.head) return a.head < b.head;
    if (int c = CompareCodeUnits(a.text + depth, a.length - depth, b.text + depth, b.length - depth))
        return c < 0;
    return a.index < b.index;
}

void COrdinalSort::InsertionSort(Entry* first, Entry* last, size_t depth) const
{
    for (Entry* i = first + 1; i < last; ++i) {
        const Entry moved = *i;
        Entry* j = i;
        for (; j > first && Less(moved, *(j - 1), depth); --j) *j = *(j - 1);
        *j = moved;
    }
}

void COrdinalSort::SortRange(Entry* first, Entry* last, size_t depth, int budget)
{
    while (last - first > SMALL_RANGE) {
        // Pivots that keep splitting off little: the plain sort, which has
        // no quadratic case, takes over.
        if (budget-- == 0) {
            std::sort(first, last, [this, depth](const Entry& a, const Entry& b) { return Less(a, b, depth); });
            return;
        }
        const uint64_t pivot = Median(first->head, first[(last - first) / 2].head, (last - 1)->head);
        Entry* less = first;
        Entry* at = first;
        Entry* greater = last;
        while (at < greater) {
            if (at->head < pivot)
                std::swap(*less++, *at++);
            else if (pivot < at->head)
                std::swap(*at, *--greater);
            else
                ++at;
        }
        // The equal part goes on at the next depth; of the three parts the
        // largest is sorted by this loop and the others by recursion, so the
        // recursion never goes deeper than the log of the count.
        struct Part {
            Entry* first;
            Entry* last;
            size_t depth;
            int budget;
        } parts[3] = {{first, less, depth, budget},
                      {SortEqualHeads(less, greater, depth), greater, depth + HEAD_UNITS, Budget(greater - less)},
                      {greater, last, depth, budget}};
        std::sort(parts, parts + 3, [](const Part& a, const Part& b) { return a.last - a.first < b.last - b.first; });
        SortRange(parts[0].first, parts[0].last, parts[0].depth, parts[0].budget);
        SortRange(parts[1].first, parts[1].last, parts[1].depth, parts[1].budget);
        first = parts[2].first;
        last = parts[2].last;
        depth = parts[2].depth;
        budget = parts[2].budget;
    }
    InsertionSort(first, last, depth);
}

// Entries with the same head: a text that ends within it is a prefix of
// every longer one there, so those come first, by length and then index;
// the others get the head of their next units, from the returned entry on.
COrdinalSort::Entry* COrdinalSort::SortEqualHeads(Entry* first, Entry* last, size_t depth)
{
    const size_t next = depth + HEAD_UNITS;
    Entry* longer = std::partition(first, last, [next](const Entry& e) { return e.length <= next; });
    std::sort(first, longer, [](const Entry& a, const Entry& b) {
        return a.length != b.length ? a.length < b.length : a.index < b.index;
    });
    for (Entry* e = longer; e < last; ++e) e->head = Head(*e, next);
    return longer;
}
