// COrdinalSort: the order of many texts by UTF-16 code units, fast enough
// for a list of hundreds of thousands of file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// By UTF-16 code units, a proper prefix first: -1, 0 or 1.
int CompareCodeUnits(const wchar_t* x, size_t xLength, const wchar_t* y, size_t yLength);

class COrdinalSort {
public:
    // Copies count texts (fewer than 2^32, each shorter), textOf(i) giving
    // the one of index i, in place of the texts before; ranges of them are
    // taken on threads of their own. The memory of earlier texts is used
    // again: under Wine the first touch of fresh memory costs more than the
    // sort.
    void Take(size_t count, const std::function<std::wstring_view(size_t index)>& textOf);
    // The indices of the texts by CompareCodeUnits, equal texts by index;
    // the caller may change them until the next Take.
    std::vector<uint32_t>& Sort();

private:
    // Four code units of the text from the current depth, the first in the
    // highest bits and 0 past its end: most comparisons read this alone.
    struct Entry {
        uint64_t head;
        const wchar_t* text;
        uint32_t length;
        uint32_t index;
    };

    uint64_t Head(const Entry& entry, size_t depth) const;
    // Entries whose texts share their first depth code units.
    void SortRange(Entry* first, Entry* last, size_t depth, int budget);
    Entry* SortEqualHeads(Entry* first, Entry* last, size_t depth);
    void InsertionSort(Entry* first, Entry* last, size_t depth) const;
    bool Less(const Entry& a, const Entry& b, size_t depth) const;

    // The texts one after the other, a block per range: the sort reads them
    // there instead of scattered over the heap.
    std::vector<std::vector<wchar_t>> units_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> order_;
};
