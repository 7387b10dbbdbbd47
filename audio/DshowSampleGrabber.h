// CDshowSampleGrabber: decodes a whole file (or its first seconds) through a
// DirectShow graph without a clock and collects every PCM byte. The graph is
// built, run and stopped on a thread of its own, and every wait on it is
// bounded: a graph that hangs keeps that thread and its own state, never the
// owner. The owner waits for Finished() and then reads Format() and Data().
#pragma once

#include "CString.h"
#include "HandleOwner.h"
#include "SampleGrabber.h"

#include <mmreg.h>

#include <functional>
#include <memory>
#include <vector>

class CDshowSampleGrabber {
public:
    // A graph that delivers nothing for this long is taken as stuck and stopped.
    static constexpr DWORD STALL_LIMIT_MS = 5000;
    // Bounds of the waits on the graph's thread. Under Wine a graph takes
    // about 100 ms to build, the first of a process (GStreamer's start) a few seconds.
    static constexpr DWORD OPEN_TIMEOUT_MS = 15000;
    static constexpr DWORD STOP_TIMEOUT_MS = 5000;

    // Puts the file's source filter into the graph (IGraphBuilder::AddSourceFilter).
    using AddSourceFunction = std::function<HRESULT(IGraphBuilder* graph, const CString& path, IBaseFilter** source)>;
    static HRESULT AddFileSource(IGraphBuilder* graph, const CString& path, IBaseFilter** source);

    // Builds and runs the graph; throws std::runtime_error with the text of
    // the step that failed, or when the graph is not built within
    // openTimeoutMs. maximumSeconds 0 or less: the whole file.
    CDshowSampleGrabber(const CString& path, double maximumSeconds, AddSourceFunction addSource = AddFileSource,
                        DWORD openTimeoutMs = OPEN_TIMEOUT_MS);
    // Stops the graph if it still runs, waiting at most STOP_TIMEOUT_MS.
    ~CDshowSampleGrabber();
    CDshowSampleGrabber(const CDshowSampleGrabber&) = delete;
    CDshowSampleGrabber& operator=(const CDshowSampleGrabber&) = delete;

    // Set once the data is complete: the stream ended, stalled, reached the
    // maximum or ran out of memory.
    HANDLE Finished() const;
    // PCM (tag 1) when the graph delivers PCM; tag 0 otherwise.
    const WAVEFORMATEX& Format() const;
    // Final once Finished() is set.
    const std::vector<BYTE>& Data() const;

private:
    // The graph, its callback and the data, shared with the graph's thread.
    class CGraph;

    std::shared_ptr<CGraph> graph_;
    CHandleOwner thread_;
};
