#include "DshowDecoder.h"

#include "ComInitializer.h"
#include "GraphThreadStart.h"
#include "ComPtr.h"
#include "CriticalSection.h"
#include "DshowFilterChoice.h"
#include "DshowPin.h"
#include "PcmFifo.h"
#include "SampleCallback.h"
#include "SampleGrabber.h"
#include "SoundFileError.h"
#include "StreamHeaders.h"

#include <ksmedia.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const double UNITS_PER_SECOND = 10000000.0;
// Bounds of the waits on the graph. Under Wine a graph takes about 100 ms to
// build, the first of a process (GStreamer's start) a few seconds.
const DWORD OPEN_TIMEOUT_MS = 15000;
const DWORD SEEK_TIMEOUT_MS = 5000;
const DWORD STOP_TIMEOUT_MS = 5000;
// A running graph that delivers nothing this long while the FIFO has room
// has stalled (a damaged stream can leave it waiting for data without end).
const DWORD STALL_TIMEOUT_MS = 8000;
const DWORD POLL_MS = 250;
// What a graph may deliver and still be played.
const DWORD MAX_SAMPLE_RATE = 768000;
const WORD MAX_CHANNELS = 64;

std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// A step of building the graph; its failure says which step and the HRESULT.
void Check(HRESULT hr, const char* step)
{
    if (FAILED(hr)) throw std::runtime_error(std::string(step) + " failed (" + Hex(hr) + ")");
}

CHandleOwner NewEvent()
{
    CHandleOwner event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.IsValid()) throw std::runtime_error("no event can be created");
    return event;
}

// Connects the free output pin of one filter to the free input pin of the
// next; DirectShow inserts the decoders in between. From a file source
// (path given) through the filter remembered for its kind of file.
void Connect(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const char* step, const CString* path = nullptr)
{
    CComPtr<IPin> out = GetPin(from, PINDIR_OUTPUT);
    CComPtr<IPin> in = GetPin(to, PINDIR_INPUT);
    if (!out || !in) throw std::runtime_error(std::string(step) + " failed (no free pin)");
    Check(path ? CDshowFilterChoice::Shared().Connect(graph, out, in, *path) : graph->Connect(out, in), step);
}

// Events after which the graph delivers nothing more.
bool EndsTheStream(long code)
{
    return code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT || code == EC_STREAM_ERROR_STOPPED;
}

bool IsSet(HANDLE event)
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

class CDshowDecoder::CWorker : public CSampleCallback {
public:
    // Started before its file is known: the thread sets up COM and the
    // filters every graph holds, then waits for Open.
    CWorker()
        : quit_(NewEvent()), open_(NewEvent()), ready_(NewEvent()), ended_(NewEvent()), seekFree_(NewEvent()),
          seekRequest_(NewEvent()), seekDone_(NewEvent())
    {
    }

    // A worker with its thread running; throws std::runtime_error.
    static CStarted Start()
    {
        CStarted started;
        started.worker = std::make_shared<CWorker>();
        auto reference = std::make_unique<std::shared_ptr<CWorker>>(started.worker);
        started.thread.Reset(CreateThread(nullptr, 0, ThreadMain, reference.get(), 0, nullptr));
        if (!started.thread.IsValid()) throw std::runtime_error("no decoding thread can be started");
        reference.release();
        return started;
    }

    // Builds the graph for the file; ready is set once it is built or failed.
    void Open(const CString& path, double bufferSeconds, SeekStepHook seekStep)
    {
        path_ = path;
        bufferSeconds_ = bufferSeconds;
        seekStep_ = std::move(seekStep);
        SetEvent(open_.Get());
    }

    // The thread owns one reference, handed over as a heap copy.
    static DWORD WINAPI ThreadMain(void* reference)
    {
        std::unique_ptr<std::shared_ptr<CWorker>> self(static_cast<std::shared_ptr<CWorker>*>(reference));
        (*self)->Work();
        return 0;
    }

    // The decoder's side; the format, duration and failure are set before ready.
    HANDLE Ready() const { return ready_.Get(); }
    bool Built() const { return built_; }
    const std::string& Failure() const { return failure_; }
    WAVEFORMATEX Format() const { return format_; }
    double Duration() const { return duration_; }
    HANDLE Ended() const { return ended_.Get(); }
    void Quit() { SetEvent(quit_.Get()); }
    CPcmFifo& Fifo() { return fifo_; }

    bool Seek(double& seconds)
    {
        if (IsSet(ended_.Get())) return false;
        {
            CLock hold(seekLock_);
            seekSeconds_ = seconds;
        }
        ResetEvent(seekDone_.Get());
        SetEvent(seekRequest_.Get());
        HANDLE waits[] = {seekDone_.Get(), ended_.Get()};
        if (WaitForMultipleObjects(2, waits, FALSE, SEEK_TIMEOUT_MS) != WAIT_OBJECT_0) return false;
        CLock hold(seekLock_);
        seconds = seekSeconds_;
        return true;
    }

    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample* sample) override
    {
        lastDelivery_ = GetTickCount();
        // Samples of the position before a seek belong to the old generation.
        DWORD generation = fifo_.Generation();
        BYTE* data = nullptr;
        if (format_.nBlockAlign == 0 || FAILED(sample->GetPointer(&data))) return S_OK;
        DWORD frames = static_cast<DWORD>(sample->GetActualDataLength()) / format_.nBlockAlign;
        HANDLE stops[] = {quit_.Get(), seekFree_.Get()};
        waitingForRoom_ = true;
        fifo_.Append(data, frames, generation, stops, 2);
        waitingForRoom_ = false;
        lastDelivery_ = GetTickCount();
        return S_OK;
    }

private:
    void Work()
    {
        PrepareGraphThread();
        // Declared first, so that COM ends after every interface below is released.
        CComInitializer com;
        CComPtr<IGraphBuilder> graph;
        CComPtr<IBaseFilter> grabber;
        CComPtr<IBaseFilter> renderer;
        if (!com.Succeeded()) failure_ = "COM cannot start (" + Hex(com.Result()) + ")";
        if (com.Succeeded()) Build([&] { AddFixedFilters(graph, grabber, renderer); }, graph);
        HANDLE waits[] = {quit_.Get(), open_.Get()};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
            // Made ahead and never given a file.
            SetEvent(ended_.Get());
            return;
        }
        if (graph) Build([&] { AddFile(graph, grabber, renderer); }, graph);
        built_ = graph != nullptr;
        SetEvent(ready_.Get());
        if (graph) {
            CComQIPtr<IMediaControl> control(graph.p);
            if (control && SUCCEEDED(control->Run())) Serve(graph, control);
            SetEvent(ended_.Get());
            // Frees a callback that still waits on a full FIFO.
            SetEvent(quit_.Get());
            if (control) control->Stop();
        }
        SetEvent(ended_.Get());
        graph.Release();
    }

    // Runs a step of building the graph; its failure is kept and the graph released.
    template <class Step>
    void Build(Step step, CComPtr<IGraphBuilder>& graph)
    {
        try {
            step();
        } catch (const std::runtime_error& e) {
            failure_ = e.what();
            graph.Release();
        } catch (const std::bad_alloc&) {
            failure_ = "out of memory";
            graph.Release();
        }
    }

    void AddFixedFilters(CComPtr<IGraphBuilder>& graph, CComPtr<IBaseFilter>& grabberFilter,
                         CComPtr<IBaseFilter>& renderer)
    {
        Check(graph.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER), "creating the filter graph");
        Check(grabberFilter.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER),
              "creating the sample grabber");
        Check(graph->AddFilter(grabberFilter, nullptr), "adding the sample grabber");
        CComQIPtr<ISampleGrabber> grabber(grabberFilter.p);
        if (!grabber) throw std::runtime_error("the sample grabber has no grabber interface");
        AM_MEDIA_TYPE type = {};
        type.majortype = MEDIATYPE_Audio;
        type.subtype = MEDIASUBTYPE_PCM;
        type.formattype = FORMAT_WaveFormatEx;
        Check(grabber->SetMediaType(&type), "asking the sample grabber for PCM");
        Check(grabber->SetCallback(this, 0), "setting the sample callback");
        Check(grabber->SetOneShot(FALSE), "setting the sample grabber's mode");
        Check(grabber->SetBufferSamples(FALSE), "setting the sample grabber's mode");
        Check(renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER),
              "creating the null renderer");
        Check(graph->AddFilter(renderer, nullptr), "adding the null renderer");
    }

    void AddFile(IGraphBuilder* graph, IBaseFilter* grabberFilter, IBaseFilter* renderer)
    {
        CComPtr<IBaseFilter> source;
        Check(graph->AddSourceFilter(path_, nullptr, &source), "opening the file in the graph");
        Connect(graph, source, grabberFilter, "decoding the file to PCM", &path_);
        Connect(graph, grabberFilter, renderer, "connecting the null renderer");

        CComQIPtr<ISampleGrabber> grabber(grabberFilter);
        if (!grabber) throw std::runtime_error("the sample grabber has no grabber interface");
        TakeFormat(grabber);
        DWORD capacity = static_cast<DWORD>(format_.nSamplesPerSec * bufferSeconds_);
        fifo_.Allocate(capacity ? capacity : format_.nSamplesPerSec, format_.nBlockAlign);

        // mingw declares no __uuidof for IMediaEvent: asked for by its IID.
        CComPtr<IMediaEvent> events;
        Check(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)), "asking for graph events");
        CComQIPtr<IMediaFilter> filter(graph);
        CComQIPtr<IMediaSeeking> seeking(graph);
        if (!filter || !seeking) throw std::runtime_error("the graph cannot run without a clock or seek");
        OAEVENT graphEvent;
        Check(events->GetEventHandle(&graphEvent), "asking for the graph's event");
        graphEvent_ = reinterpret_cast<HANDLE>(graphEvent);
        Check(filter->SetSyncSource(nullptr), "removing the graph's clock");
        LONGLONG duration;
        if (SUCCEEDED(seeking->GetDuration(&duration))) duration_ = duration / UNITS_PER_SECOND;
    }

    void TakeFormat(ISampleGrabber* grabber)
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
                    reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat ==
                        KSDATAFORMAT_SUBTYPE_PCM) {
                    format_.wFormatTag = WAVE_FORMAT_PCM;
                }
                format_.cbSize = 0;
            }
            CoTaskMemFree(type.pbFormat);
            if (type.pUnk) type.pUnk->Release();
        }
        WORD bits = format_.wBitsPerSample;
        if (format_.wFormatTag != WAVE_FORMAT_PCM) throw std::runtime_error("the decoder delivers no integer PCM");
        if (format_.nSamplesPerSec < 1 || format_.nSamplesPerSec > MAX_SAMPLE_RATE) {
            throw std::runtime_error("the decoder delivers the sample rate " + std::to_string(format_.nSamplesPerSec) +
                                     ", outside 1.." + std::to_string(MAX_SAMPLE_RATE));
        }
        if (format_.nChannels < 1 || format_.nChannels > MAX_CHANNELS) {
            throw std::runtime_error("the decoder delivers " + std::to_string(format_.nChannels) +
                                     " channels, outside 1.." + std::to_string(MAX_CHANNELS));
        }
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
            throw std::runtime_error("the decoder delivers " + std::to_string(bits) + "-bit samples");
        }
        format_.nBlockAlign = static_cast<WORD>(format_.nChannels * (bits / 8u));
        format_.nAvgBytesPerSec = format_.nSamplesPerSec * format_.nBlockAlign;
    }

    // Runs the graph to its end, a stall, or quit; carries out seeks, since
    // only this thread touches the graph.
    void Serve(IGraphBuilder* graph, IMediaControl* control)
    {
        CComPtr<IMediaEvent> events;
        CComQIPtr<IMediaSeeking> seeking(graph);
        if (!seeking || FAILED(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) return;
        lastDelivery_ = GetTickCount();
        HANDLE waits[] = {quit_.Get(), graphEvent_, seekRequest_.Get()};
        for (;;) {
            DWORD result = WaitForMultipleObjects(3, waits, FALSE, POLL_MS);
            if (result == WAIT_OBJECT_0 + 1) {
                long code;
                LONG_PTR first, second;
                bool ended = false;
                while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
                    events->FreeEventParams(code, first, second);
                    ended = ended || EndsTheStream(code);
                }
                if (ended) return;
            } else if (result == WAIT_OBJECT_0 + 2) {
                ResetEvent(seekRequest_.Get());
                MoveTo(control, seeking, events);
                lastDelivery_ = GetTickCount();
                SetEvent(seekDone_.Get());
            } else if (result == WAIT_TIMEOUT) {
                if (!waitingForRoom_ && GetTickCount() - lastDelivery_ > STALL_TIMEOUT_MS) return;
            } else {
                return;
            }
        }
    }

    // The graph is stopped for the move: stopped, it delivers nothing, so
    // that no sample of the old position reaches the FIFO after it is
    // emptied and none of the new one meets a callback still set free; and
    // only a stop makes the graph forget an end that the old position
    // reached (until then it reports the end as its position).
    void MoveTo(IMediaControl* control, IMediaSeeking* seeking, IMediaEvent* events)
    {
        double seconds;
        {
            CLock hold(seekLock_);
            seconds = seekSeconds_;
        }
        // Paused, the renderer holds the next sample: the callback freed
        // below lets that one through, not the rest of the file.
        control->Pause();
        // Frees a callback that waits on a full FIFO, so the graph can stop.
        SetEvent(seekFree_.Get());
        SeekStep();
        control->Stop();
        fifo_.Clear();
        ResetEvent(seekFree_.Get());
        if (!(seconds > 0)) seconds = 0;
        if (seconds > duration_) seconds = duration_;
        LONGLONG position = static_cast<LONGLONG>(seconds * UNITS_PER_SECOND);
        seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        SeekStep();
        LONGLONG reached;
        if (SUCCEEDED(seeking->GetCurrentPosition(&reached))) seconds = reached / UNITS_PER_SECOND;
        // An end posted before the stop is not the new position's.
        long code;
        LONG_PTR first, second;
        while (events->GetEvent(&code, &first, &second, 0) == S_OK) events->FreeEventParams(code, first, second);
        control->Run();
        CLock hold(seekLock_);
        seekSeconds_ = seconds;
    }

    void SeekStep()
    {
        if (seekStep_) seekStep_();
    }

    CString path_;
    double bufferSeconds_;
    SeekStepHook seekStep_;
    WAVEFORMATEX format_ = {};
    double duration_ = 0;
    std::string failure_;
    std::atomic<bool> built_{false};
    CPcmFifo fifo_;
    CHandleOwner quit_;
    CHandleOwner open_;
    CHandleOwner ready_;
    // Set when the stream has ended, whether or not the graph has stopped.
    CHandleOwner ended_;
    // Set while a seek waits for the callback to let go of a full FIFO.
    CHandleOwner seekFree_;
    CHandleOwner seekRequest_;
    CHandleOwner seekDone_;
    // Owned by the graph, never closed here.
    HANDLE graphEvent_ = nullptr;
    CCriticalSection seekLock_;
    double seekSeconds_ = 0;
    std::atomic<DWORD> lastDelivery_{0};
    std::atomic<bool> waitingForRoom_{false};
};

CDshowDecoder::CDshowDecoder(const CString& path, double bufferSeconds, SeekStepHook seekStep)
{
    // GStreamer under Wine crashes or never returns on a Vorbis header with
    // an absurd rate: a header out of bounds never reaches the graph.
    CStreamHeader header;
    if (!ReadFlacStreamInfo(path, header)) ReadVorbisIdentification(path, header);

    CStarted started;
    try {
        started = TakeWorkerAhead();
    } catch (const std::runtime_error& e) {
        throw SoundFileError(path, e.what());
    }
    worker_ = std::move(started.worker);
    thread_ = std::move(started.thread);
    worker_->Open(path, bufferSeconds, std::move(seekStep));
    // The next file's worker starts while this one builds its graph.
    PrepareAhead();
    if (WaitForSingleObject(worker_->Ready(), OPEN_TIMEOUT_MS) != WAIT_OBJECT_0) {
        // The worker keeps its state until the graph lets go of it.
        worker_->Quit();
        throw SoundFileError(path, "DirectShow did not open the file within " +
                                       std::to_string(OPEN_TIMEOUT_MS / 1000) + " s");
    }
    if (!worker_->Built()) throw SoundFileError(path, "DirectShow cannot decode it: " + worker_->Failure());
}

void CDshowDecoder::PrepareAhead()
{
    CStarted started;
    try {
        started = CWorker::Start();
    } catch (const std::exception&) {
        // None ahead: the next decoder starts its own.
        return;
    }
    CStarted old;
    {
        CLock hold(AheadLock());
        old = std::move(Ahead());
        Ahead() = std::move(started);
    }
    if (old.worker) old.worker->Quit();
}

CDshowDecoder::CStarted CDshowDecoder::TakeWorkerAhead()
{
    {
        CLock hold(AheadLock());
        if (Ahead().worker) return std::move(Ahead());
    }
    return CWorker::Start();
}

CDshowDecoder::CStarted& CDshowDecoder::Ahead()
{
    // Never destroyed: at the program's end its thread may still wait for a file.
    static CStarted* ahead = new CStarted;
    return *ahead;
}

CCriticalSection& CDshowDecoder::AheadLock()
{
    static CCriticalSection* lock = new CCriticalSection;
    return *lock;
}

CDshowDecoder::~CDshowDecoder()
{
    worker_->Quit();
    // A graph that hangs keeps the worker; it holds its own state.
    WaitForSingleObject(thread_.Get(), STOP_TIMEOUT_MS);
}

WAVEFORMATEX CDshowDecoder::GetFormat() const
{
    return worker_->Format();
}

double CDshowDecoder::GetDuration() const
{
    return worker_->Duration();
}

bool CDshowDecoder::IsFinished() const
{
    return IsSet(worker_->Ended());
}

void CDshowDecoder::Seek(double& seconds)
{
    double wanted = seconds;
    if (!worker_->Seek(wanted)) return;
    seconds = wanted;
}

DWORD CDshowDecoder::Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount,
                          bool* aborted)
{
    return worker_->Fifo().Read(destination, frames, abortHandles, abortCount, aborted, worker_->Ended());
}
