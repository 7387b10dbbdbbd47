#include "DshowDecoder.h"

#include "ComError.h"
#include "ComInitializer.h"
#include "DshowPin.h"

#include <ksmedia.h>

#include <new>
#include <stdexcept>

namespace {

const double UNITS_PER_SECOND = 10000000.0;

CHandleOwner NewEvent(bool manualReset)
{
    CHandleOwner event(CreateEventW(nullptr, manualReset, FALSE, nullptr));
    if (!event.IsValid()) throw std::runtime_error("");
    return event;
}

// Connects the free output pin of one filter to the free input pin of the
// next; DirectShow inserts the decoders in between.
void Connect(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to)
{
    CComPtr<IPin> out = GetPin(from, PINDIR_OUTPUT);
    CComPtr<IPin> in = GetPin(to, PINDIR_INPUT);
    if (!out || !in) throw std::runtime_error("");
    ThrowIfFailed(graph->Connect(out, in));
}

// Events after which the graph delivers nothing more.
bool EndsTheStream(long code)
{
    return code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT || code == EC_STREAM_ERROR_STOPPED;
}

} // namespace

CDshowDecoder::CDshowDecoder(const CString& path, double bufferSeconds)
    : path_(path), bufferSeconds_(bufferSeconds), quit_(NewEvent(true)), ready_(NewEvent(true)), seek_(NewEvent(true))
{
    thread_.Reset(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
    if (!thread_.IsValid()) throw std::runtime_error("");
    WaitForSingleObject(ready_.Get(), INFINITE);
    if (!built_) {
        WaitForSingleObject(thread_.Get(), INFINITE);
        throw std::runtime_error("");
    }
}

CDshowDecoder::~CDshowDecoder()
{
    SetEvent(quit_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
}

void CDshowDecoder::Seek(double& seconds)
{
    // Held throughout, so that the worker cannot release the graph meanwhile.
    CLock hold(graphLock_);
    if (!graph_) return;
    CComQIPtr<IMediaControl> control(graph_.p);
    CComQIPtr<IMediaSeeking> seeking(graph_.p);
    OAFilterState state;
    if (!control || !seeking || FAILED(control->GetState(50, &state)) || state != State_Running) return;
    // The seek event frees a callback that waits on a full FIFO.
    SetEvent(seek_.Get());
    control->Pause();
    if (!(seconds > 0)) seconds = 0;
    if (seconds > duration_) seconds = duration_;
    LONGLONG position = static_cast<LONGLONG>(seconds * UNITS_PER_SECOND);
    seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    LONGLONG reached;
    if (SUCCEEDED(seeking->GetCurrentPosition(&reached))) seconds = reached / UNITS_PER_SECOND;
    fifo_.Clear();
    ResetEvent(seek_.Get());
    control->Run();
}

HRESULT STDMETHODCALLTYPE CDshowDecoder::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_ISampleGrabberCB || iid == IID_IUnknown) {
        *object = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CDshowDecoder::SampleCB(double, IMediaSample* sample)
{
    // Samples of the position before a seek belong to the old generation.
    DWORD generation = fifo_.Generation();
    BYTE* data = nullptr;
    if (format_.wFormatTag != WAVE_FORMAT_PCM || format_.nBlockAlign == 0 || FAILED(sample->GetPointer(&data))) {
        return S_OK;
    }
    DWORD frames = static_cast<DWORD>(sample->GetActualDataLength()) / format_.nBlockAlign;
    HANDLE stops[] = {quit_.Get(), seek_.Get()};
    fifo_.Append(data, frames, generation, stops, 2);
    return S_OK;
}

DWORD WINAPI CDshowDecoder::ThreadMain(void* self)
{
    static_cast<CDshowDecoder*>(self)->Work();
    return 0;
}

void CDshowDecoder::Work()
{
    // Declared first, so that COM ends after every interface below is released.
    CComInitializer com;
    CComPtr<IGraphBuilder> graph;
    // A file DirectShow cannot turn into PCM leaves no graph; the
    // constructor reports it.
    try {
        BuildGraph(graph);
    } catch (const _com_error&) {
        graph.Release();
    } catch (const std::runtime_error&) {
        graph.Release();
    } catch (const std::bad_alloc&) {
        graph.Release();
    }
    {
        CLock hold(graphLock_);
        graph_ = graph;
    }
    built_ = graph != nullptr;
    SetEvent(ready_.Get());
    if (graph) {
        CComQIPtr<IMediaControl> control(graph.p);
        if (control && SUCCEEDED(control->Run())) WaitForCompletion(graph);
        // Frees a callback that still waits on a full FIFO.
        SetEvent(quit_.Get());
        if (control) control->Stop();
    }
    {
        CLock hold(graphLock_);
        graph_.Release();
    }
    graph.Release();
}

void CDshowDecoder::BuildGraph(CComPtr<IGraphBuilder>& graph)
{
    ThrowIfFailed(graph.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER));
    CComPtr<IBaseFilter> source;
    ThrowIfFailed(graph->AddSourceFilter(path_, nullptr, &source));

    CComPtr<IBaseFilter> grabberFilter;
    ThrowIfFailed(grabberFilter.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER));
    ThrowIfFailed(graph->AddFilter(grabberFilter, nullptr));
    CComQIPtr<ISampleGrabber> grabber(grabberFilter.p);
    if (!grabber) throw std::runtime_error("");
    AM_MEDIA_TYPE type = {};
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    ThrowIfFailed(grabber->SetMediaType(&type));
    ThrowIfFailed(grabber->SetCallback(this, 0));
    ThrowIfFailed(grabber->SetOneShot(FALSE));
    ThrowIfFailed(grabber->SetBufferSamples(FALSE));
    Connect(graph, source, grabberFilter);

    CComPtr<IBaseFilter> renderer;
    ThrowIfFailed(renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER));
    ThrowIfFailed(graph->AddFilter(renderer, nullptr));
    Connect(graph, grabberFilter, renderer);

    TakeFormat(grabber);
    DWORD capacity = static_cast<DWORD>(format_.nSamplesPerSec * bufferSeconds_);
    fifo_.Allocate(capacity ? capacity : format_.nSamplesPerSec, format_.nBlockAlign);

    CComPtr<IMediaEvent> events;
    ThrowIfFailed(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)));
    CComQIPtr<IMediaFilter> filter(graph.p);
    CComQIPtr<IMediaSeeking> seeking(graph.p);
    if (!filter || !seeking) throw std::runtime_error("");
    OAEVENT graphEvent;
    ThrowIfFailed(events->GetEventHandle(&graphEvent));
    graphEvent_ = reinterpret_cast<HANDLE>(graphEvent);
    ThrowIfFailed(filter->SetSyncSource(nullptr));
    LONGLONG duration;
    if (SUCCEEDED(seeking->GetDuration(&duration))) duration_ = duration / UNITS_PER_SECOND;
}

void CDshowDecoder::TakeFormat(ISampleGrabber* grabber)
{
    format_ = {};
    AM_MEDIA_TYPE type = {};
    if (SUCCEEDED(grabber->GetConnectedMediaType(&type))) {
        if (type.pbFormat && type.cbFormat >= sizeof(WAVEFORMATEX)) {
            const WAVEFORMATEX* received = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
            format_ = *received;
            // More than two channels arrive as WAVE_FORMAT_EXTENSIBLE (so
            // under Wine); its PCM sub-format is plain PCM.
            if (received->wFormatTag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE) &&
                reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat == KSDATAFORMAT_SUBTYPE_PCM) {
                format_.wFormatTag = WAVE_FORMAT_PCM;
            }
            format_.cbSize = 0;
        }
        CoTaskMemFree(type.pbFormat);
        if (type.pUnk) type.pUnk->Release();
    }
    DWORD blockAlign = format_.nChannels * (format_.wBitsPerSample / 8u);
    // A format nothing can be read from: the file is not playable.
    if (format_.nSamplesPerSec == 0 || blockAlign == 0 || blockAlign > 0xFFFF) throw std::runtime_error("");
    format_.nBlockAlign = static_cast<WORD>(blockAlign);
    format_.nAvgBytesPerSec = format_.nSamplesPerSec * blockAlign;
}

void CDshowDecoder::WaitForCompletion(IGraphBuilder* graph)
{
    // mingw declares no __uuidof for IMediaEvent: asked for by its IID.
    CComPtr<IMediaEvent> events;
    if (FAILED(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) return;
    HANDLE waits[] = {quit_.Get(), graphEvent_};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        long code;
        LONG_PTR first, second;
        bool ended = false;
        while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
            events->FreeEventParams(code, first, second);
            ended = ended || EndsTheStream(code);
        }
        if (ended) return;
    }
}
