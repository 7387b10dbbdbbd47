#include "ParallelRanges.h"

#include <windows.h>
#include <process.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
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
// first use, and wait for the process to end. They wait on a condition
// variable, which Wine serves without a round trip to its server, unlike an
// event (a third of a millisecond for each worker woken).
class CRangeWorkers {
public:
    static CRangeWorkers& Get()
    {
        // Never deleted: its threads may still wait on it while the process ends.
        static CRangeWorkers* workers = new CRangeWorkers(MaxRanges() - 1);
        return *workers;
    }

    // One caller at a time; another (a nested call too) runs its ranges itself.
    bool TryAcquire() { return !busy_.exchange(true); }
    void Release() { busy_ = false; }
    size_t GetCount() const { return count_; }

    // Runs ranges[i] on worker i, for each of the ranges, and returns at once.
    void Start(Range* ranges, size_t count)
    {
        ::AcquireSRWLockExclusive(&lock_);
        for (size_t i = 0; i < count_; ++i) jobs_[i] = i < count ? &ranges[i] : nullptr;
        running_ = count;
        ++generation_;
        ::ReleaseSRWLockExclusive(&lock_);
        ::WakeAllConditionVariable(&start_);
    }

    void WaitForAll()
    {
        ::AcquireSRWLockExclusive(&lock_);
        while (running_ > 0) ::SleepConditionVariableSRW(&done_, &lock_, INFINITE, 0);
        ::ReleaseSRWLockExclusive(&lock_);
    }

private:
    // What a new worker thread gets.
    struct Launch {
        CRangeWorkers* workers;
        size_t index;
    };

    explicit CRangeWorkers(size_t count) : jobs_(count)
    {
        for (size_t i = 0; i < count; ++i) {
            auto launch = std::make_unique<Launch>(Launch{this, i});
            HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Loop, launch.get(), 0, nullptr));
            if (!thread) break;
            launch.release();
            ::CloseHandle(thread);
            ++count_;
        }
    }

    static unsigned __stdcall Loop(void* argument)
    {
        const std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
        launch->workers->Serve(launch->index);
        return 0;
    }

    void Serve(size_t index)
    {
        uint64_t seen = 0;
        for (;;) {
            ::AcquireSRWLockExclusive(&lock_);
            while (generation_ == seen) ::SleepConditionVariableSRW(&start_, &lock_, INFINITE, 0);
            seen = generation_;
            Range* job = jobs_[index];
            ::ReleaseSRWLockExclusive(&lock_);
            if (!job) continue;
            job->Run();
            ::AcquireSRWLockExclusive(&lock_);
            const bool last = --running_ == 0;
            ::ReleaseSRWLockExclusive(&lock_);
            if (last) ::WakeAllConditionVariable(&done_);
        }
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE start_ = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE done_ = CONDITION_VARIABLE_INIT;
    // Guarded by lock_: the ranges of the current call, one slot per worker.
    std::vector<Range*> jobs_;
    size_t running_ = 0;
    uint64_t generation_ = 0;
    size_t count_ = 0;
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
        workers.Start(parts.data() + 1, started);
        for (size_t i = started + 1; i < ranges; ++i) parts[i].Run();
        parts[0].Run();
        workers.WaitForAll();
        workers.Release();
    } else {
        for (Range& part : parts) part.Run();
    }
    for (const Range& part : parts)
        if (part.failure) std::rethrow_exception(part.failure);
}
