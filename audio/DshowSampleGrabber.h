// CDshowSampleGrabber: decodes a whole file (or its first seconds) through a
// DirectShow graph without a clock and collects every PCM byte. The graph
// runs on a thread of its own; the owner waits for Thread() and then reads
// Format() and Data().
#pragma once

#include "CString.h"
#include "ComPtr.h"
#include "HandleOwner.h"
#include "SampleGrabber.h"

#include <mmreg.h>

#include <atomic>
#include <memory>
#include <vector>

class CDshowSampleGrabber : public ISampleGrabberCB {
public:
    // A graph that delivers nothing for this long is taken as stuck and stopped.
    static constexpr DWORD STALL_LIMIT_MS = 5000;

    // Builds and runs the graph; throws std::runtime_error with the text of
    // the step that failed. maximumSeconds 0 or less: the whole file.
    CDshowSampleGrabber(const CString& path, double maximumSeconds);
    // Stops the graph if it still runs.
    virtual ~CDshowSampleGrabber();
    CDshowSampleGrabber(const CDshowSampleGrabber&) = delete;
    CDshowSampleGrabber& operator=(const CDshowSampleGrabber&) = delete;

    // Ends when the data is complete.
    HANDLE Thread() const { return thread_.Get(); }
    // PCM (tag 1) when the graph delivers PCM; tag 0 otherwise.
    const WAVEFORMATEX& Format() const { return format_; }
    const std::vector<BYTE>& Data() const { return *data_; }

    // The callback lives as long as the object: no reference counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 2; }
    HRESULT STDMETHODCALLTYPE SampleCB(double sampleTime, IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

private:
    void Build(const CString& path);
    void TakeFormat(ISampleGrabber* grabber);
    void Reserve(const CString& path);
    static DWORD WINAPI ThreadEntry(void* self);
    void WaitForEnd();

    double maximumSeconds_;
    DWORD frameLimit_ = 0;
    bool comInitialized_ = false;
    CComPtr<IGraphBuilder> graph_;
    CHandleOwner thread_;
    CHandleOwner done_;
    // Owned by the graph, never closed here.
    HANDLE graphEvent_ = nullptr;
    WAVEFORMATEX format_ = {};
    std::shared_ptr<std::vector<BYTE>> data_;
    // Bytes appended so far, read by the event thread to see a stalled graph.
    std::atomic<size_t> delivered_{0};
};
