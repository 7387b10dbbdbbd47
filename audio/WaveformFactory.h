// CWaveformFactory: computes waveforms for the painting code on one worker
// thread of below-normal priority, the selected file first, and keeps the
// finished records until the application's timer takes them.
// All operations but the worker run on the user-interface thread.
#pragma once

#include "CString.h"
#include "CriticalSection.h"
#include "HandleOwner.h"
#include "Waveform.h"

#include <mmreg.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

class CWaveformFactory {
public:
    // One request.
    struct CParams {
        CParams(const CString& path, const CString& filePath, bool mergeChannels, int points, double seconds);

        // True when the request was cancelled or stop (may be null) is set.
        bool ShouldEnd(HANDLE stop) const;

        CString path;       // the key: the file's path in lower case
        // The path as the caller gave it: opening a name in other letter
        // case costs Wine a scan of the folder.
        CString filePath;
        bool mergeChannels;
        int points;
        double seconds;     // decode only this much from the start; 0 or less: all
        CHandleOwner cancelEvent;
    };
    using ParamsPtr = std::shared_ptr<CParams>;
    using Results = std::map<CString, WaveformPtr>;
    // Computes the waveform of a request; polls request.ShouldEnd(stop).
    // Throws, or returns an empty record, when the file cannot be decoded.
    using ComputeFunction = std::function<WaveformPtr(const CParams& request, HANDLE stop)>;

    // Decodes by extension (ComputeWaveform).
    CWaveformFactory();
    explicit CWaveformFactory(ComputeFunction compute);
    // Stops the worker and waits a bounded time for it: a computation that
    // does not return (a hung graph, a lost network file) holds only the
    // worker, which keeps its own state.
    ~CWaveformFactory();
    CWaveformFactory(const CWaveformFactory&) = delete;
    CWaveformFactory& operator=(const CWaveformFactory&) = delete;

    void Request(const CString& path, bool mergeChannels, int points, double seconds);
    bool IsRequested(const CString& path) const;
    void SetSelectedPath(const CString& path);
    // Drops queued requests except those of the selected file and abandons
    // the running one unless it is for the selected file.
    void CancelRequests();
    // The same, but the requests for the paths in wanted (any letter case)
    // live on too: a repaint that asks again for what it shows restarts nothing.
    void CancelRequestsExcept(const std::set<CString>& wanted);
    void Clear();
    // Moves every finished result into results (emptied first); false when
    // there was none. A failed file has an empty record.
    bool TakeResults(Results& results);

    // Reduces interleaved PCM to points min/max pairs per channel. Throws
    // std::runtime_error when block align or average bytes per second is 0,
    // or when the request is cancelled or stop is set.
    static WaveformPtr ComputePeaks(const BYTE* data, ULONGLONG bytes, const WAVEFORMATEX& format, bool bigEndian,
                                    const CParams& request, HANDLE stop = nullptr);

    // The decoding by extension: WAV and AIFF mapped, MP3 through ACM,
    // anything else through DirectShow. Throws when the file cannot be decoded.
    static WaveformPtr ComputeWaveform(const CParams& request, HANDLE stop);

private:
    // What the worker touches, shared with it; the lock guards results,
    // queue, selected path and current request.
    struct CWork {
        explicit CWork(ComputeFunction compute);
        void ThreadEntry();
        ParamsPtr TakeRequest();

        ComputeFunction compute;
        Results results;
        std::deque<ParamsPtr> queue;
        CString selectedPath;
        ParamsPtr current;
        CHandleOwner requestEvent;
        CHandleOwner stopEvent;
        CCriticalSection lock;
    };

    std::shared_ptr<CWork> work_;
    // User-interface thread only.
    std::set<CString> requested_;
    CHandleOwner worker_;
};
