// Any file DirectShow can decode: a filter graph decodes it to integer PCM
// on a worker thread, without a clock, as fast as the FIFO drains; a sample
// grabber callback hands the PCM over.
#pragma once

#include "CString.h"
#include "ComPtr.h"
#include "CriticalSection.h"
#include "HandleOwner.h"
#include "FifoDecoder.h"
#include "SampleGrabber.h"

#include <atomic>

class CDshowDecoder : public CFifoDecoder, public ISampleGrabberCB {
public:
    // Builds the graph on the worker and waits for it; throws
    // std::runtime_error (empty message) when the file cannot be decoded to
    // PCM. bufferSeconds 0 means one second.
    CDshowDecoder(const CString& path, double bufferSeconds);
    ~CDshowDecoder() override;
    CDshowDecoder(const CDshowDecoder&) = delete;
    CDshowDecoder& operator=(const CDshowDecoder&) = delete;

    WAVEFORMATEX GetFormat() const override { return format_; }
    double GetDuration() const override { return duration_; }
    // Only while the graph runs; otherwise seconds keep the value asked for.
    void Seek(double& seconds) override;

    // The callback's lifetime is the decoder's: no reference counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 2; }
    HRESULT STDMETHODCALLTYPE SampleCB(double sampleTime, IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Work();
    // Throws when a step fails; graph holds what was built so far.
    void BuildGraph(CComPtr<IGraphBuilder>& graph);
    void TakeFormat(ISampleGrabber* grabber);
    void WaitForCompletion(IGraphBuilder* graph);

    CString path_;
    double bufferSeconds_;
    double duration_ = 0;
    WAVEFORMATEX format_ = {};
    CHandleOwner quit_;
    CHandleOwner ready_;
    CHandleOwner seek_;
    // Owned by the graph, never closed here.
    HANDLE graphEvent_ = nullptr;
    // Guards graph_: Seek uses it while the worker may be releasing it.
    CCriticalSection graphLock_;
    CComPtr<IGraphBuilder> graph_;
    std::atomic<bool> built_{false};
};
