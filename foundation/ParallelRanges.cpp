#include "ParallelRanges.h"

#include <windows.h>
#include <process.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace {

constexpr size_t MAX_RANGES = 8;

size_t ProcessorCount()
{
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    return std::max<size_t>(1, info.dwNumberOfProcessors);
}

size_t MaxRanges()
{
    static const size_t ranges = std::min(ProcessorCount(), MAX_RANGES);
    return ranges;
}

struct Range {
    const std::function<void(size_t, size_t, size_t)>* work;
    size_t index;
    size_t begin;
    size_t end;
    std::exception_ptr failure;

    void Run()
    {
        try {
            (*work)(index, begin, end);
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

// Threads that wait for ranges to run. Starting a thread costs milliseconds
// under Wine, more than a whole range of work: they are started once, on
// first use, and wait for the process to end.
class CRangeWorkers {
public:
    static CRangeWorkers& Get()
    {
        // Never deleted: its threads may still wait on its events while the
        // process ends.
        static CRangeWorkers* workers = new CRangeWorkers(MaxRanges() - 1);
        return *workers;
    }

    // One caller at a time; another (a nested call too) runs its ranges itself.
    bool TryAcquire() { return !busy_.exchange(true); }
    void Release() { busy_ = false; }
    size_t GetCount() const { return workers_.size(); }

    void Start(size_t worker, Range& range)
    {
        workers_[worker].range = &range;
        ::SetEvent(workers_[worker].start);
    }

    // Of the first count workers.
    void WaitFor(size_t count)
    {
        if (count > 0) ::WaitForMultipleObjects(static_cast<DWORD>(count), done_.data(), TRUE, INFINITE);
    }

private:
    struct Worker {
        HANDLE start;
        HANDLE done;
        Range* range;
    };

    explicit CRangeWorkers(size_t count)
    {
        workers_.reserve(count);
        done_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            Worker worker{::CreateEventW(nullptr, FALSE, FALSE, nullptr), ::CreateEventW(nullptr, FALSE, FALSE, nullptr),
                          nullptr};
            if (!worker.start || !worker.done) break;
            workers_.push_back(worker);
            HANDLE thread =
                reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Loop, &workers_.back(), 0, nullptr));
            if (!thread) {
                workers_.pop_back();
                break;
            }
            ::CloseHandle(thread);
            done_.push_back(worker.done);
        }
    }

    static unsigned __stdcall Loop(void* argument)
    {
        Worker& worker = *static_cast<Worker*>(argument);
        for (;;) {
            ::WaitForSingleObject(worker.start, INFINITE);
            worker.range->Run();
            ::SetEvent(worker.done);
        }
    }

    std::vector<Worker> workers_;
    std::vector<HANDLE> done_;
    std::atomic<bool> busy_{false};
};

} // namespace

size_t ParallelRangeCount(size_t count, size_t minimumPerRange)
{
    const size_t bySize = count / std::max<size_t>(1, minimumPerRange);
    return std::max<size_t>(1, std::min(MaxRanges(), bySize));
}

void RunRangesInParallel(size_t count, size_t minimumPerRange,
                         const std::function<void(size_t range, size_t begin, size_t end)>& work)
{
    const size_t ranges = ParallelRangeCount(count, minimumPerRange);
    std::vector<Range> parts;
    parts.reserve(ranges);
    for (size_t i = 0; i < ranges; ++i) parts.push_back(Range{&work, i, count * i / ranges, count * (i + 1) / ranges, {}});
    if (ranges > 1 && CRangeWorkers::Get().TryAcquire()) {
        CRangeWorkers& workers = CRangeWorkers::Get();
        const size_t started = std::min(ranges - 1, workers.GetCount());
        for (size_t i = 0; i < started; ++i) workers.Start(i, parts[i + 1]);
        for (size_t i = started + 1; i < ranges; ++i) parts[i].Run();
        parts[0].Run();
        workers.WaitFor(started);
        workers.Release();
    } else {
        for (Range& part : parts) part.Run();
    }
    for (const Range& part : parts)
        if (part.failure) std::rethrow_exception(part.failure);
}
