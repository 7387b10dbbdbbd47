// Any file DirectShow can decode: a filter graph decodes it to integer PCM
// on a worker thread, without a clock, as fast as the FIFO drains; a sample
// grabber callback hands the PCM over. FLAC and Ogg Vorbis headers are
// checked before the graph sees the file (a decoder given an absurd header
// may crash or never return), and every wait on the graph is bounded.
#pragma once

#include "CString.h"
#include "CriticalSection.h"
#include "HandleOwner.h"
#include "IDecoder.h"

#include <functional>
#include <memory>

class CDshowDecoder : public IDecoder {
public:
    // Called on the worker at the critical points of a seek, so that tests
    // can hold the worker there as a busy machine would.
    using SeekStepHook = std::function<void()>;

    // Checks the headers, builds the graph on the worker and waits for it;
    // throws std::runtime_error naming the file and the reason when the file
    // cannot be decoded to PCM or the graph does not open it in time.
    // bufferSeconds 0 means one second.
    CDshowDecoder(const CString& path, double bufferSeconds, SeekStepHook seekStep = nullptr);
    // Stops the worker and waits a bounded time for it.
    ~CDshowDecoder() override;
    CDshowDecoder(const CDshowDecoder&) = delete;
    CDshowDecoder& operator=(const CDshowDecoder&) = delete;

    WAVEFORMATEX GetFormat() const override;
    double GetDuration() const override;
    // True once the stream has ended: completed, failed, or stalled (a graph
    // that delivers nothing for seconds while the FIFO has room).
    bool IsFinished() const override;
    // Only while the graph runs; otherwise, or when the graph does not answer
    // in time, seconds keep the value asked for.
    void Seek(double& seconds) override;
    DWORD Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount,
               bool* aborted = nullptr) override;

    // Starts the worker for the next file ahead: its thread with COM and the
    // filters every graph holds, so that opening a file only adds the file's
    // own filters. Each decoder takes the one ahead and starts the next.
    static void PrepareAhead();

private:
    // The graph, its callback and the FIFO: shared with the worker thread,
    // which keeps them as long as the graph may still call back, even past
    // the decoder's end when the graph hangs.
    class CWorker;
    struct CStarted {
        std::shared_ptr<CWorker> worker;
        CHandleOwner thread;
    };
    // The worker ahead, or a new one; throws std::runtime_error.
    static CStarted TakeWorkerAhead();
    static CStarted& Ahead();
    static CCriticalSection& AheadLock();

    std::shared_ptr<CWorker> worker_;
    CHandleOwner thread_;
};
