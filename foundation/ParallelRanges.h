// One piece of work over many elements, split over the processors.
#pragma once

#include <cstddef>
#include <functional>

// The number of ranges RunRangesInParallel splits count elements into: one
// per processor, at most 8, each of at least minimumPerRange elements, and
// at least one.
size_t ParallelRangeCount(size_t count, size_t minimumPerRange);

// Calls work(range, begin, end) for each of the ParallelRangeCount
// contiguous ranges of [0, count), in order of begin: the first on the
// calling thread, the others on threads of their own (on the calling thread
// when no thread can be started), and returns when all have returned. An
// exception of a call is thrown again here afterwards: the first range's.
void RunRangesInParallel(size_t count, size_t minimumPerRange,
                         const std::function<void(size_t range, size_t begin, size_t end)>& work);
