#include "WaveformFactory.h"

#include "Text.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

HANDLE NewManualEvent()
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) throw std::runtime_error("CreateEvent failed");
    return event;
}

bool IsSet(HANDLE event)
{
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

CWaveformFactory::CWaveformFactory() : CWaveformFactory(ComputeWaveform) {}

CWaveformFactory::CWaveformFactory(ComputeFunction compute)
    : compute_(std::move(compute)), requestEvent_(NewManualEvent()), stopEvent_(NewManualEvent())
{
    worker_.Reset(CreateThread(nullptr, 0, ThreadEntry, this, 0, nullptr));
    if (!worker_.IsValid()) throw std::runtime_error("CreateThread failed");
}

CWaveformFactory::~CWaveformFactory()
{
    SetEvent(stopEvent_.Get());
    WaitForSingleObject(worker_.Get(), INFINITE);
}

void CWaveformFactory::Request(const CString& path, bool mergeChannels, int points, double seconds)
{
    CString key = zel::LowerCase(path);
    if (key.IsEmpty() || requested_.count(key)) return;
    auto request = std::make_shared<CParams>(key, path, mergeChannels, points, seconds);
    requested_.insert(key);
    CLock hold(lock_);
    if (key == selectedPath_)
        queue_.push_front(request);
    else
        queue_.push_back(request);
    SetEvent(requestEvent_.Get());
}

bool CWaveformFactory::IsRequested(const CString& path) const
{
    return requested_.count(zel::LowerCase(path)) != 0;
}

void CWaveformFactory::SetSelectedPath(const CString& path)
{
    CString key = zel::LowerCase(path);
    CLock hold(lock_);
    std::stable_partition(queue_.begin(), queue_.end(), [&](const ParamsPtr& request) { return request->path == key; });
    selectedPath_ = key;
}

void CWaveformFactory::CancelRequests()
{
    requested_.clear();
    CLock hold(lock_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const ParamsPtr& request) { return request->path != selectedPath_; }),
                 queue_.end());
    if (queue_.empty()) ResetEvent(requestEvent_.Get());
    if (current_ && current_->path != selectedPath_) SetEvent(current_->cancelEvent.Get());
    // The selected file's request lives on: a repaint must not queue it twice.
    if (!queue_.empty() || (current_ && current_->path == selectedPath_)) requested_.insert(selectedPath_);
    for (const auto& result : results_) requested_.insert(result.first);
}

void CWaveformFactory::Clear()
{
    requested_.clear();
    CLock hold(lock_);
    queue_.clear();
    ResetEvent(requestEvent_.Get());
    results_.clear();
    if (current_) SetEvent(current_->cancelEvent.Get());
}

bool CWaveformFactory::TakeResults(Results& results)
{
    results.clear();
    {
        CLock hold(lock_);
        results.swap(results_);
    }
    for (const auto& result : results) requested_.erase(result.first);
    return !results.empty();
}

DWORD WINAPI CWaveformFactory::ThreadEntry(void* self)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    static_cast<CWaveformFactory*>(self)->Work();
    return 0;
}

CWaveformFactory::ParamsPtr CWaveformFactory::TakeRequest()
{
    CLock hold(lock_);
    if (queue_.empty()) {
        current_.reset();
    } else {
        current_ = queue_.front();
        queue_.pop_front();
    }
    if (queue_.empty()) ResetEvent(requestEvent_.Get());
    return current_;
}

void CWaveformFactory::Work()
{
    HANDLE waits[] = {stopEvent_.Get(), requestEvent_.Get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        ParamsPtr request = TakeRequest();
        if (!request) continue;
        WaveformPtr result;
        // Whatever one file does (memory exhaustion too), the worker goes on
        // with the next: the file gets an empty record.
        try {
            result = compute_(*request, stopEvent_.Get());
        } catch (const std::exception&) {
            result.reset();
        }
        if (!result) result = std::make_shared<CWaveform>();
        if (IsSet(stopEvent_.Get())) return;
        CLock hold(lock_);
        if (!IsSet(request->cancelEvent.Get())) results_[request->path] = result;
        current_.reset();
    }
}
