#include "MatchingItems.h"

#include "ParallelRanges.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace {

// Below this many items a range is not worth a thread of its own.
constexpr size_t ITEMS_PER_RANGE = 4096;

// What one range found, and the items it left for the calling thread: those
// without a current search text, each with the number of matches found
// before it. Ended when memory ran out on the way.
struct Found {
    ListItemVector items;
    std::vector<std::pair<size_t, const ListItemPtr*>> unbuilt;
    bool ended = false;
};

void AppendMoved(ListItemVector& items, size_t first, size_t last, ListItemVector& results)
{
    results.insert(results.end(), std::make_move_iterator(items.begin() + first),
                   std::make_move_iterator(items.begin() + last));
}

} // namespace

void FindMatchingItems(const FolderItemMap& folders, const CSearchQuery& query, ListItemVector& results)
{
    // The items as one sequence: folder f holds the positions below folderEnds[f].
    std::vector<const ListItemPtr*> itemsOf;
    std::vector<size_t> folderEnds;
    size_t count = 0;
    for (const auto& [folder, items] : folders) {
        if (items.empty()) continue;
        count += items.size();
        itemsOf.push_back(items.data());
        folderEnds.push_back(count);
    }

    std::vector<Found> found(ParallelRangeCount(count, ITEMS_PER_RANGE));
    RunRangesInParallel(count, ITEMS_PER_RANGE, [&](size_t range, size_t begin, size_t end) {
        Found& own = found[range];
        try {
            size_t folder = std::upper_bound(folderEnds.begin(), folderEnds.end(), begin) - folderEnds.begin();
            for (size_t i = begin; i < end; ++i) {
                if (i == folderEnds[folder]) ++folder;
                const size_t folderStart = folder == 0 ? 0 : folderEnds[folder - 1];
                const ListItemPtr& item = itemsOf[folder][i - folderStart];
                if (const CString* text = item->FindSearchText()) {
                    if (query.Matches(*text)) own.items.push_back(item);
                } else {
                    own.unbuilt.emplace_back(own.items.size(), &item);
                }
            }
        } catch (const std::bad_alloc&) {
            own.ended = true;
        }
    });

    // In order, up to where memory first ran out. The search texts are
    // built here, on one thread: building them on several at once makes
    // them wait for each other in the heap.
    size_t most = results.size();
    for (const Found& own : found) most += own.items.size() + own.unbuilt.size();
    results.reserve(most);
    for (Found& own : found) {
        size_t next = 0;
        for (const auto& [position, item] : own.unbuilt) {
            AppendMoved(own.items, next, position, results);
            next = position;
            if (query.Matches((*item)->GetSearchText())) results.push_back(*item);
        }
        AppendMoved(own.items, next, own.items.size(), results);
        if (own.ended) throw std::bad_alloc();
    }
}
