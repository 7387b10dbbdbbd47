// Connecting a file source to the next filter of a DirectShow graph.
// Intelligent connect tries the registered filters one by one (under Wine a
// good part of building a graph); the filter it put behind the source is
// remembered by the file's extension, and later graphs for that extension
// add it directly, falling back to intelligent connect when it does not take
// the file. The same filter decodes either way: what plays does not change.
#pragma once

#include "CString.h"
#include "CriticalSection.h"

#include "SampleGrabber.h"

#include <map>

class CDshowFilterChoice {
public:
    // The choices every graph of the process shares.
    static CDshowFilterChoice& Shared();

    // Connects the source's free output pin to the input pin as
    // IGraphBuilder::Connect does and returns its result.
    HRESULT Connect(IGraphBuilder* graph, IPin* sourceOut, IPin* in, const CString& path);
    // The filter remembered for the extension of path; false when none.
    bool Find(const CString& path, CLSID& filter);
    void Remember(const CString& path, const CLSID& filter);

private:
    // Through the filter: false (and the filter gone from the graph, the
    // source's pin free again) when a step fails.
    static bool ConnectThrough(IGraphBuilder* graph, IPin* sourceOut, IPin* in, const CLSID& filter);

    CCriticalSection lock_;
    std::map<CString, CLSID> byExtension_;
};
