#include "DshowSampleGrabber.h"

#include "AudioFailure.h"
#include "ComInitializer.h"
#include "GraphThreadStart.h"
#include "ComPtr.h"
#include "CriticalSection.h"
#include "DshowPin.h"
#include "SampleCallback.h"
#include "SharedThread.h"
#include "StreamHeaders.h"
#include "WaveformBytes.h"

#include <ksmedia.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>

namespace {

const double UNITS_PER_SECOND = 10000000.0;

// A decoded stream holds at most this many PCM bytes per byte of the file; it
// caps what a graph's (possibly absurd) duration may reserve.
const ULONGLONG MAX_EXPANSION = 64;

// Events after which the graph delivers nothing more: an aborted graph ends
// the grab like a completed one.
bool EndsTheStream(long code)
{
    return code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT || code == EC_STREAM_ERROR_STOPPED;
}

void Check(HRESULT hr, const wchar_t* failure)
{
    if (FAILED(hr)) ThrowAudioFailure(failure);
}

// Connects the free output of one filter to the free input of the next; the
// graph inserts the decoders in between.
void Connect(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const wchar_t* noPins, const wchar_t* failure)
{
    CComPtr<IPin> out = GetPin(from, PINDIR_OUTPUT);
    CComPtr<IPin> in = GetPin(to, PINDIR_INPUT);
    if (!out || !in) ThrowAudioFailure(noPins);
    Check(graph->Connect(out, in), failure);
}

// A FLAC or Vorbis header out of its limits can crash or hang the graph's
// decoder: such a file is refused before any graph is built (the readers
// throw, naming the file and the reason). A missing file is left to the
// graph, which names the failing step.
void CheckStreamHeaders(const CString& path)
{
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return;
    CStreamHeader header;
    if (!ReadFlacStreamInfo(path, header)) ReadVorbisIdentification(path, header);
}

CHandleOwner NewEvent()
{
    CHandleOwner event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.IsValid()) ThrowAudioFailure(L"スレッドの作成に失敗しました。");
    return event;
}

} // namespace

class CDshowSampleGrabber::CGraph : public CSampleCallback {
public:
    CGraph(const CString& path, double maximumSeconds, AddSourceFunction addSource)
        : path_(path), maximumSeconds_(maximumSeconds), addSource_(std::move(addSource)), done_(NewEvent()),
          ready_(NewEvent()), finished_(NewEvent())
    {
    }

    // The graph's thread: checks the headers, builds and runs the graph,
    // waits for its end and stops it. Everything that touches the file or
    // the graph happens here.
    void Run()
    {
        PrepareGraphThread();
        // Declared first, so that COM ends after the graph is released.
        CComInitializer com;
        CComPtr<IGraphBuilder> graph;
        try {
            CheckStreamHeaders(path_);
            if (!com.Succeeded()) ThrowAudioFailure(L"DirectShowフィルタグラフを作成できませんでした。");
            Build(graph);
        } catch (const std::runtime_error& e) {
            failure_ = e.what();
            graph.Release();
            SetEvent(ready_.Get());
            return;
        }
        built_ = true;
        SetEvent(ready_.Get());
        WaitForEnd(graph);
        {
            // The owner reads the data from here on: the callback adds nothing more.
            CLock hold(lock_);
            closed_ = true;
        }
        SetEvent(finished_.Get());
        CComQIPtr<IMediaControl> control(graph.p);
        if (control) control->Stop();
    }

    HANDLE Ready() const { return ready_.Get(); }
    HANDLE Finished() const { return finished_.Get(); }
    bool Built() const { return built_; }
    const std::string& Failure() const { return failure_; }
    void Quit() { SetEvent(done_.Get()); }
    const WAVEFORMATEX& Format() const { return format_; }
    const std::vector<BYTE>& Data() const { return data_; }

    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample* sample) override
    {
        const DWORD align = format_.nBlockAlign;
        BYTE* bytes = nullptr;
        if (format_.wFormatTag != WAVE_FORMAT_PCM || align == 0 || FAILED(sample->GetPointer(&bytes))) return S_OK;
        CLock hold(lock_);
        if (closed_) return S_OK;
        ULONGLONG held = data_.size() / align;
        ULONGLONG offered = static_cast<ULONGLONG>(std::max<long>(sample->GetActualDataLength(), 0)) / align;
        if (maximumSeconds_ > 0) offered = std::min<ULONGLONG>(offered, frameLimit_ > held ? frameLimit_ - held : 0);
        try {
            AppendWaveformBytes(data_, bytes, static_cast<size_t>(offered * align));
            delivered_ = data_.size();
            if (maximumSeconds_ > 0 && data_.size() / align == frameLimit_) SetEvent(done_.Get());
        } catch (const std::bad_alloc&) {
            // What arrived so far stays; the grab ends here.
            SetEvent(done_.Get());
        }
        return S_OK;
    }

private:
    void Build(CComPtr<IGraphBuilder>& graph);
    void TakeFormat(ISampleGrabber* grabber);
    void Reserve(IGraphBuilder* graph);
    void WaitForEnd(IGraphBuilder* graph);

    CString path_;
    double maximumSeconds_;
    AddSourceFunction addSource_;
    DWORD frameLimit_ = 0;
    // Ends the waiting for the graph: limit reached, memory exhausted, the owner's end.
    CHandleOwner done_;
    CHandleOwner ready_;
    CHandleOwner finished_;
    std::atomic<bool> built_{false};
    std::string failure_;
    // Owned by the graph, never closed here.
    HANDLE graphEvent_ = nullptr;
    WAVEFORMATEX format_ = {};
    // Guards the data and the closed flag between the callback and the end of the grab.
    CCriticalSection lock_;
    bool closed_ = false;
    std::vector<BYTE> data_;
    // Bytes appended so far, read by the graph's thread to see a stalled graph.
    std::atomic<size_t> delivered_{0};
};

HRESULT CDshowSampleGrabber::AddFileSource(IGraphBuilder* graph, const CString& path, IBaseFilter** source)
{
    return graph->AddSourceFilter(path, nullptr, source);
}

CDshowSampleGrabber::CDshowSampleGrabber(const CString& path, double maximumSeconds, AddSourceFunction addSource,
                                         DWORD openTimeoutMs)
    : graph_(std::make_shared<CGraph>(path, maximumSeconds, std::move(addSource)))
{
    thread_ = StartSharedThread(graph_, &CGraph::Run);
    if (!thread_.IsValid()) ThrowAudioFailure(L"スレッドの作成に失敗しました。");
    if (WaitForSingleObject(graph_->Ready(), openTimeoutMs) != WAIT_OBJECT_0) {
        // The thread keeps its state until the graph lets go of it.
        graph_->Quit();
        ThrowAudioFailure(L"フィルタグラフが時間内に応答しませんでした。");
    }
    if (!graph_->Built()) throw std::runtime_error(graph_->Failure());
}

CDshowSampleGrabber::~CDshowSampleGrabber()
{
    graph_->Quit();
    WaitForSingleObject(thread_.Get(), STOP_TIMEOUT_MS);
}

HANDLE CDshowSampleGrabber::Finished() const
{
    return graph_->Finished();
}

const WAVEFORMATEX& CDshowSampleGrabber::Format() const
{
    return graph_->Format();
}

const std::vector<BYTE>& CDshowSampleGrabber::Data() const
{
    return graph_->Data();
}

void CDshowSampleGrabber::CGraph::Build(CComPtr<IGraphBuilder>& graph)
{
    Check(graph.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER),
          L"DirectShowフィルタグラフを作成できませんでした。");
    CComPtr<IBaseFilter> source;
    Check(addSource_(graph, path_, &source), L"ソースファイルに対応するフィルタが見つかりませんでした。");

    const wchar_t* noGrabber = L"サンプルグラバを作成できませんでした。";
    CComPtr<IBaseFilter> grabberFilter;
    Check(grabberFilter.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER), noGrabber);
    Check(graph->AddFilter(grabberFilter, nullptr), noGrabber);
    CComQIPtr<ISampleGrabber> grabber(grabberFilter.p);
    if (!grabber) ThrowAudioFailure(noGrabber);
    AM_MEDIA_TYPE type = {};
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    Check(grabber->SetMediaType(&type), noGrabber);
    Check(grabber->SetCallback(this, 0), noGrabber);
    Check(grabber->SetOneShot(FALSE), noGrabber);
    Check(grabber->SetBufferSamples(FALSE), noGrabber);
    Connect(graph, source, grabberFilter, L"ソースファイルフィルタとサンプルグラバを接続するピンが見つかりません。",
            L"指定されたファイルをレンダリングするフィルタの組み合わせが見つかりません。");

    const wchar_t* noRenderer = L"Nullレンダラフィルタを作成できませんでした。";
    CComPtr<IBaseFilter> renderer;
    Check(renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER), noRenderer);
    Check(graph->AddFilter(renderer, nullptr), noRenderer);
    Connect(graph, grabberFilter, renderer, L"サンプルグラバとレンダラを接続するピンが見つかりません。",
            L"サンプルグラバとレンダラを接続出来ませんでした。");

    TakeFormat(grabber);
    Reserve(graph);

    // mingw declares no __uuidof for IMediaEvent: asked for by its IID.
    CComPtr<IMediaEvent> events;
    OAEVENT graphEvent = 0;
    const wchar_t* noEvent = L"フィルタグラフのイベントオブジェクトを取得できませんでした。";
    Check(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)), noEvent);
    Check(events->GetEventHandle(&graphEvent), noEvent);
    graphEvent_ = reinterpret_cast<HANDLE>(graphEvent);
    CComQIPtr<IMediaFilter> filter(graph.p);
    if (!filter) ThrowAudioFailure(L"グラフクロックを設定できませんでした。");
    Check(filter->SetSyncSource(nullptr), L"グラフクロックを設定できませんでした。");
    const wchar_t* noControl = L"グラフのコントローラを取得できませんでした。";
    CComQIPtr<IMediaControl> control(graph.p);
    if (!control) ThrowAudioFailure(noControl);
    Check(control->Run(), noControl);
}

void CDshowSampleGrabber::CGraph::TakeFormat(ISampleGrabber* grabber)
{
    format_ = {};
    AM_MEDIA_TYPE type = {};
    if (SUCCEEDED(grabber->GetConnectedMediaType(&type))) {
        if (type.pbFormat && type.cbFormat >= sizeof(WAVEFORMATEX)) {
            std::copy(type.pbFormat, type.pbFormat + sizeof(WAVEFORMATEX), reinterpret_cast<BYTE*>(&format_));
            // More than two channels arrive as WAVE_FORMAT_EXTENSIBLE (so
            // under Wine); its PCM sub-format is plain PCM.
            if (format_.wFormatTag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE) &&
                reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat == KSDATAFORMAT_SUBTYPE_PCM) {
                format_.wFormatTag = WAVE_FORMAT_PCM;
            }
            format_.cbSize = 0;
        }
        CoTaskMemFree(type.pbFormat);
        if (type.pUnk) type.pUnk->Release();
    }
    format_.nBlockAlign = static_cast<WORD>(format_.nChannels * format_.wBitsPerSample / 8);
    format_.nAvgBytesPerSec = format_.nSamplesPerSec * format_.nBlockAlign;
    frameLimit_ = maximumSeconds_ > 0 ? static_cast<DWORD>(format_.nSamplesPerSec * maximumSeconds_) : 0;
}

void CDshowSampleGrabber::CGraph::Reserve(IGraphBuilder* graph)
{
    double seconds = 0;
    CComQIPtr<IMediaSeeking> seeking(graph);
    LONGLONG duration = 0;
    if (seeking && SUCCEEDED(seeking->GetDuration(&duration))) seconds = duration / UNITS_PER_SECOND;
    // A second more than the graph's length: growing past the reservation
    // would hold the old and the new array at once.
    if (seconds > 0) seconds += 1.0;
    if (maximumSeconds_ > 0 && maximumSeconds_ < seconds) seconds = maximumSeconds_;
    if (!(seconds > 0)) return;
    // A duration from the stream's headers may claim years: the file's size bounds what it holds.
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(path_, GetFileExInfoStandard, &attributes)) return;
    ULONGLONG fileSize = (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    double bytes = std::min(seconds * format_.nAvgBytesPerSec, static_cast<double>(fileSize * MAX_EXPANSION));
    try {
        data_.reserve(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        // Only an estimate: the data grows as it arrives.
    } catch (const std::length_error&) {
    }
}

void CDshowSampleGrabber::CGraph::WaitForEnd(IGraphBuilder* graph)
{
    CComPtr<IMediaEvent> events;
    if (FAILED(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) return;
    HANDLE waits[] = {done_.Get(), graphEvent_};
    size_t seen = delivered_;
    DWORD quietSince = GetTickCount();
    for (bool ended = false; !ended;) {
        DWORD wait = WaitForMultipleObjects(2, waits, FALSE, 250);
        if (wait == WAIT_TIMEOUT) {
            // A graph that neither delivers nor reports an end (a damaged
            // stream can do that) would otherwise be waited for forever.
            size_t now = delivered_;
            if (now != seen) {
                seen = now;
                quietSince = GetTickCount();
            } else if (GetTickCount() - quietSince >= STALL_LIMIT_MS) {
                return;
            }
            continue;
        }
        if (wait != WAIT_OBJECT_0 + 1) return;
        long code;
        LONG_PTR first, second;
        while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
            events->FreeEventParams(code, first, second);
            ended = ended || EndsTheStream(code);
        }
    }
}
