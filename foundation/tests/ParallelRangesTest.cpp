/*
 * Checks that RunRangesInParallel splits a count into at most ParallelRangeCount consecutive
 * ranges. The ranges cover every element in order, each range's callback runs once even when
 * others throw, and the lowest-index failure is rethrown. Calls nested inside a range also
 * complete.
 */
#include "ParallelRanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Records the bounds a range received and whether its callback ran.
struct Seen {
    size_t begin = 0;
    size_t end = 0;
    bool called = false;
};

std::vector<Seen> RangesOf(size_t count, size_t minimum)
{
    // at() throws if the callback receives an index beyond ParallelRangeCount.
    std::vector<Seen> seen(ParallelRangeCount(count, minimum));
    RunRangesInParallel(count, minimum, [&seen](size_t range, size_t begin, size_t end) {
        seen.at(range) = Seen{begin, end, true};
    });
    return seen;
}

} // namespace

TEST(ParallelRangesTest, RangesCoverTheElementsInOrder)
{
    for (size_t count : {0, 1, 99, 100, 199, 200, 801, 100000}) {
        const std::vector<Seen> seen = RangesOf(count, 100);
        ASSERT_FALSE(seen.empty()) << count;
        EXPECT_LE(seen.size(), 8u) << count;
        // For example, 99 elements with a minimum of 100 give one range, and 801 give at most 8.
        EXPECT_LE(seen.size(), std::max<size_t>(1, count / 100)) << count;
        size_t next = 0;
        for (const Seen& range : seen) {
            EXPECT_TRUE(range.called) << count;
            EXPECT_EQ(next, range.begin) << count;
            EXPECT_LE(range.begin, range.end) << count;
            next = range.end;
        }
        EXPECT_EQ(count, next);
    }
}

TEST(ParallelRangesTest, TheFirstFailingRangeIsThrownAfterAllHaveRun)
{
    std::atomic<size_t> done{0};
    const size_t ranges = ParallelRangeCount(8000, 1000);
    try {
        RunRangesInParallel(8000, 1000, [&done](size_t range, size_t begin, size_t end) {
            done += end - begin;
            // Range 0 succeeds and every later range throws, so "range 1" shows the lowest failing
            // index is the one rethrown.
            if (range >= 1) throw std::runtime_error("range " + std::to_string(range));
        });
        // This line is reached only when no exception was thrown, which requires that everything
        // ran as a single range.
        EXPECT_EQ(1u, ranges) << "no range failed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("range 1", e.what());
    }
    EXPECT_EQ(8000u, done.load());
}

TEST(ParallelRangesTest, ACallInsideARangeRunsItsRangesToo)
{
    std::atomic<size_t> inner{0};
    RunRangesInParallel(4000, 1000, [&inner](size_t, size_t begin, size_t end) {
        // Each outer range of 1000 elements is split again with a minimum of 100, and the inner
        // totals still add up to 4000.
        RunRangesInParallel(end - begin, 100, [&inner](size_t, size_t b, size_t e) { inner += e - b; });
    });
    EXPECT_EQ(4000u, inner.load());
}
