#include "DshowSampleGrabber.h"

#include "AudioFailure.h"
#include "DshowPin.h"
#include "StreamHeaders.h"
#include "WaveformBytes.h"

#include <ksmedia.h>

#include <algorithm>
#include <new>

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

} // namespace

CDshowSampleGrabber::CDshowSampleGrabber(const CString& path, double maximumSeconds)
    : maximumSeconds_(maximumSeconds), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      data_(std::make_shared<std::vector<BYTE>>())
{
    if (!done_.IsValid()) ThrowAudioFailure(L"スレッドの作成に失敗しました。");
    CheckStreamHeaders(path);
    comInitialized_ = SUCCEEDED(CoInitialize(nullptr));
    try {
        Build(path);
    } catch (...) {
        graph_.Release();
        if (comInitialized_) CoUninitialize();
        throw;
    }
}

CDshowSampleGrabber::~CDshowSampleGrabber()
{
    SetEvent(done_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
    graph_.Release();
    if (comInitialized_) CoUninitialize();
}

void CDshowSampleGrabber::Build(const CString& path)
{
    Check(graph_.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER),
          L"DirectShowフィルタグラフを作成できませんでした。");
    CComPtr<IBaseFilter> source;
    Check(graph_->AddSourceFilter(path, nullptr, &source), L"ソースファイルに対応するフィルタが見つかりませんでした。");

    const wchar_t* noGrabber = L"サンプルグラバを作成できませんでした。";
    CComPtr<IBaseFilter> grabberFilter;
    Check(grabberFilter.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER), noGrabber);
    Check(graph_->AddFilter(grabberFilter, nullptr), noGrabber);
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
    Connect(graph_, source, grabberFilter, L"ソースファイルフィルタとサンプルグラバを接続するピンが見つかりません。",
            L"指定されたファイルをレンダリングするフィルタの組み合わせが見つかりません。");

    const wchar_t* noRenderer = L"Nullレンダラフィルタを作成できませんでした。";
    CComPtr<IBaseFilter> renderer;
    Check(renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER), noRenderer);
    Check(graph_->AddFilter(renderer, nullptr), noRenderer);
    Connect(graph_, grabberFilter, renderer, L"サンプルグラバとレンダラを接続するピンが見つかりません。",
            L"サンプルグラバとレンダラを接続出来ませんでした。");

    TakeFormat(grabber);
    Reserve(path);

    // mingw declares no __uuidof for IMediaEvent: asked for by its IID.
    CComPtr<IMediaEvent> events;
    OAEVENT graphEvent = 0;
    const wchar_t* noEvent = L"フィルタグラフのイベントオブジェクトを取得できませんでした。";
    Check(graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)), noEvent);
    Check(events->GetEventHandle(&graphEvent), noEvent);
    graphEvent_ = reinterpret_cast<HANDLE>(graphEvent);
    CComQIPtr<IMediaFilter> filter(graph_.p);
    if (!filter) ThrowAudioFailure(L"グラフクロックを設定できませんでした。");
    Check(filter->SetSyncSource(nullptr), L"グラフクロックを設定できませんでした。");
    const wchar_t* noControl = L"グラフのコントローラを取得できませんでした。";
    CComQIPtr<IMediaControl> control(graph_.p);
    if (!control) ThrowAudioFailure(noControl);
    Check(control->Run(), noControl);

    thread_.Reset(CreateThread(nullptr, 0, ThreadEntry, this, 0, nullptr));
    if (!thread_.IsValid()) {
        control->Stop();
        ThrowAudioFailure(L"スレッドの作成に失敗しました。");
    }
}

void CDshowSampleGrabber::TakeFormat(ISampleGrabber* grabber)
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

void CDshowSampleGrabber::Reserve(const CString& path)
{
    double seconds = 0;
    CComQIPtr<IMediaSeeking> seeking(graph_.p);
    LONGLONG duration = 0;
    if (seeking && SUCCEEDED(seeking->GetDuration(&duration))) seconds = duration / UNITS_PER_SECOND;
    // A second more than the graph's length: growing past the reservation
    // would hold the old and the new array at once.
    if (seconds > 0) seconds += 1.0;
    if (maximumSeconds_ > 0 && maximumSeconds_ < seconds) seconds = maximumSeconds_;
    if (!(seconds > 0)) return;
    // A duration from the stream's headers may claim years: the file's size bounds what it holds.
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &attributes)) return;
    ULONGLONG fileSize = (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    double bytes = std::min(seconds * format_.nAvgBytesPerSec, static_cast<double>(fileSize * MAX_EXPANSION));
    try {
        data_->reserve(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        // Only an estimate: the data grows as it arrives.
    } catch (const std::length_error&) {
    }
}

HRESULT STDMETHODCALLTYPE CDshowSampleGrabber::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_ISampleGrabberCB || iid == IID_IUnknown) {
        *object = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CDshowSampleGrabber::SampleCB(double, IMediaSample* sample)
{
    const DWORD align = format_.nBlockAlign;
    BYTE* bytes = nullptr;
    if (format_.wFormatTag != WAVE_FORMAT_PCM || align == 0 || FAILED(sample->GetPointer(&bytes))) return S_OK;
    std::vector<BYTE>& data = *data_;
    ULONGLONG held = data.size() / align;
    ULONGLONG offered = static_cast<ULONGLONG>(std::max<long>(sample->GetActualDataLength(), 0)) / align;
    if (maximumSeconds_ > 0) offered = std::min<ULONGLONG>(offered, frameLimit_ > held ? frameLimit_ - held : 0);
    try {
        AppendWaveformBytes(data, bytes, static_cast<size_t>(offered * align));
        delivered_ = data.size();
        if (maximumSeconds_ > 0 && data.size() / align == frameLimit_) SetEvent(done_.Get());
    } catch (const std::bad_alloc&) {
        // What arrived so far stays; the grab ends here.
        SetEvent(done_.Get());
    }
    return S_OK;
}

DWORD WINAPI CDshowSampleGrabber::ThreadEntry(void* self)
{
    static_cast<CDshowSampleGrabber*>(self)->WaitForEnd();
    return 0;
}

void CDshowSampleGrabber::WaitForEnd()
{
    CComPtr<IMediaEvent> events;
    if (SUCCEEDED(graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) {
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
                    break;
                }
                continue;
            }
            if (wait != WAIT_OBJECT_0 + 1) break;
            long code;
            LONG_PTR first, second;
            while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
                events->FreeEventParams(code, first, second);
                ended = ended || EndsTheStream(code);
            }
        }
    }
    CComQIPtr<IMediaControl> control(graph_.p);
    if (control) control->Stop();
}
