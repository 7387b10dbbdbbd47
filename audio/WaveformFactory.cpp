/*
 * Queues waveform requests from the user-interface thread and computes them one at a time on a
 * worker thread that waits on two manual-reset events, stop and request. Request, SetSelectedPath
 * and the cancel calls edit the shared queue under work_->lock, and the worker moves each request
 * from the queue into current under that same lock, so a cancel always sees whether a request is
 * queued or running. Each request carries its own cancel event, which the compute function polls
 * through ShouldEnd. Finished records wait in work_->results until TakeResults swaps them out.
 * requested_ lets a repaint ask again without queueing the same file twice.
 */
#include "WaveformFactory.h"

#include "SharedThread.h"
#include "Text.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

// Manual reset keeps an event signalled until it is reset, so IsSet can poll it repeatedly and the
// worker's wait keeps returning while requests remain.
HANDLE NewManualEvent()
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) throw std::runtime_error("CreateEvent failed");
    return event;
}

bool IsSet(HANDLE event)
{
    // A zero timeout polls without blocking; a null handle reads as not set, which lets ShouldEnd
    // take a null stop.
    return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

CWaveformFactory::CParams::CParams(const CString& path, const CString& filePath, bool mergeChannels, int points,
                                   double seconds)
    : path(path), filePath(filePath), mergeChannels(mergeChannels), points(points), seconds(seconds),
      cancelEvent(NewManualEvent())
{
}

bool CWaveformFactory::CParams::ShouldEnd(HANDLE stop) const
{
    return IsSet(stop) || IsSet(cancelEvent.Get());
}

CWaveformFactory::CWork::CWork(ComputeFunction compute)
    : compute(std::move(compute)), requestEvent(NewManualEvent()), stopEvent(NewManualEvent())
{
}

CWaveformFactory::CWaveformFactory() : CWaveformFactory(ComputeWaveform) {}

CWaveformFactory::CWaveformFactory(ComputeFunction compute) : work_(std::make_shared<CWork>(std::move(compute)))
{
    // The thread starts only after work_ is fully built, because it waits on work_'s events at
    // once.
    worker_ = StartSharedThread(work_, &CWork::ThreadEntry);
    if (!worker_.IsValid()) throw std::runtime_error("CreateThread failed");
}

CWaveformFactory::~CWaveformFactory()
{
    SetEvent(work_->stopEvent.Get());
    // The wait is bounded, so a computation that never returns does not hold up the destructor.
    WaitForSingleObject(worker_.Get(), SHARED_THREAD_STOP_WAIT_MS);
}

void CWaveformFactory::Request(const CString& path, bool mergeChannels, int points, double seconds)
{
    CString key = zel::LowerCase(path);
    // requested_ is touched only on this thread, so it is checked before the lock is taken.
    if (key.IsEmpty() || requested_.count(key)) return;
    auto request = std::make_shared<CParams>(key, path, mergeChannels, points, seconds);
    requested_.insert(key);
    CLock hold(work_->lock);
    // A request for the selected file goes ahead of everything already queued.
    if (key == work_->selectedPath)
        work_->queue.push_front(request);
    else
        work_->queue.push_back(request);
    SetEvent(work_->requestEvent.Get());
}

bool CWaveformFactory::IsRequested(const CString& path) const
{
    return requested_.count(zel::LowerCase(path)) != 0;
}

void CWaveformFactory::SetSelectedPath(const CString& path)
{
    CString key = zel::LowerCase(path);
    CLock hold(work_->lock);
    // The selected file's requests move to the front and the others keep their order: with a, b, c
    // queued and c selected, the queue becomes c, a, b.
    std::stable_partition(work_->queue.begin(), work_->queue.end(),
                          [&](const ParamsPtr& request) { return request->path == key; });
    work_->selectedPath = key;
}

void CWaveformFactory::CancelRequests()
{
    CancelRequestsExcept({});
}

void CWaveformFactory::CancelRequestsExcept(const std::set<CString>& wanted)
{
    std::set<CString> kept;
    for (const CString& path : wanted) kept.insert(zel::LowerCase(path));
    CLock hold(work_->lock);
    // The selected file is always kept, whatever wanted holds.
    kept.insert(work_->selectedPath);
    auto dropped = [&](const ParamsPtr& request) { return kept.count(request->path) == 0; };
    std::deque<ParamsPtr>& queue = work_->queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(), dropped), queue.end());
    // Without this reset the event would stay set and the worker would keep waking to an empty
    // queue.
    if (queue.empty()) ResetEvent(work_->requestEvent.Get());
    const ParamsPtr& current = work_->current;
    // The running request cannot be removed from the queue; setting its cancel event makes the
    // worker discard its result.
    if (current && dropped(current)) SetEvent(current->cancelEvent.Get());
    // What lives on stays requested, so that a repaint does not queue it twice.
    requested_.clear();
    for (const ParamsPtr& request : queue) requested_.insert(request->path);
    // The running request counts only if no earlier cancel has already abandoned it.
    if (current && !IsSet(current->cancelEvent.Get())) requested_.insert(current->path);
    // Finished results not yet taken stay requested too.
    for (const auto& result : work_->results) requested_.insert(result.first);
}

void CWaveformFactory::Clear()
{
    requested_.clear();
    CLock hold(work_->lock);
    work_->queue.clear();
    ResetEvent(work_->requestEvent.Get());
    work_->results.clear();
    // The worker checks this event under the lock before storing, so a result computed for the
    // cleared state is dropped.
    if (work_->current) SetEvent(work_->current->cancelEvent.Get());
}

bool CWaveformFactory::TakeResults(Results& results)
{
    results.clear();
    {
        CLock hold(work_->lock);
        // Swapping hands the worker an empty map and keeps the lock held only briefly.
        results.swap(work_->results);
    }
    // Taken paths leave requested_, so they can be requested again.
    for (const auto& result : results) requested_.erase(result.first);
    return !results.empty();
}

CWaveformFactory::ParamsPtr CWaveformFactory::CWork::TakeRequest()
{
    CLock hold(lock);
    if (queue.empty()) {
        current.reset();
    } else {
        // current is set under the same lock that the cancel functions take, so they can always
        // find the running request.
        current = queue.front();
        queue.pop_front();
    }
    // Resetting once the queue empties makes the worker sleep until the next Request.
    if (queue.empty()) ResetEvent(requestEvent.Get());
    return current;
}

void CWaveformFactory::CWork::ThreadEntry()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    HANDLE waits[] = {stopEvent.Get(), requestEvent.Get()};
    // stop comes first in the array, so when both events are set the wait reports stop and the
    // loop ends.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        ParamsPtr request = TakeRequest();
        // A cancel may have emptied the queue between the wake-up and the take.
        if (!request) continue;
        WaveformPtr result;
        // Whatever one file does (memory exhaustion too), the worker goes on
        // with the next: the file gets an empty record.
        try {
            result = compute(*request, stopEvent.Get());
        } catch (const std::exception&) {
            result.reset();
        }
        // A failed file gets an empty record, so TakeResults still delivers it and clears it from
        // requested_.
        if (!result) result = std::make_shared<CWaveform>();
        // On stop the worker returns without storing anything.
        if (IsSet(stopEvent.Get())) return;
        CLock hold(lock);
        // A result for a cancelled request is dropped; current is cleared under the lock either
        // way.
        if (!IsSet(request->cancelEvent.Get())) results[request->path] = result;
        current.reset();
    }
}
