#include "DshowFilterChoice.h"

#include "ComPtr.h"
#include "DshowPin.h"
#include "Path.h"
#include "Text.h"

namespace {

CString ExtensionKey(const CString& path)
{
    return zel::LowerCase(zel::ExtractFileExt(path));
}

// The class of the filter whose pin is connected to pin; false when none.
bool PeerFilterClass(IPin* pin, CLSID& filter)
{
    CComPtr<IPin> peer;
    PIN_INFO info = {};
    if (FAILED(pin->ConnectedTo(&peer)) || FAILED(peer->QueryPinInfo(&info)) || !info.pFilter) return false;
    bool known = SUCCEEDED(info.pFilter->GetClassID(&filter));
    info.pFilter->Release();
    return known;
}

} // namespace

CDshowFilterChoice& CDshowFilterChoice::Shared()
{
    // Never destroyed: at the program's end a worker left with a hung graph may still use it.
    static CDshowFilterChoice* choice = new CDshowFilterChoice;
    return *choice;
}

HRESULT CDshowFilterChoice::Connect(IGraphBuilder* graph, IPin* sourceOut, IPin* in, const CString& path)
{
    CLSID filter;
    if (Find(path, filter) && ConnectThrough(graph, sourceOut, in, filter)) return S_OK;
    HRESULT hr = graph->Connect(sourceOut, in);
    if (SUCCEEDED(hr) && PeerFilterClass(sourceOut, filter)) Remember(path, filter);
    return hr;
}

bool CDshowFilterChoice::Find(const CString& path, CLSID& filter)
{
    CLock hold(lock_);
    auto it = byExtension_.find(ExtensionKey(path));
    if (it == byExtension_.end()) return false;
    filter = it->second;
    return true;
}

void CDshowFilterChoice::Remember(const CString& path, const CLSID& filter)
{
    CLock hold(lock_);
    byExtension_[ExtensionKey(path)] = filter;
}

bool CDshowFilterChoice::ConnectThrough(IGraphBuilder* graph, IPin* sourceOut, IPin* in, const CLSID& filter)
{
    CComPtr<IBaseFilter> added;
    if (FAILED(added.CoCreateInstance(filter, nullptr, CLSCTX_INPROC_SERVER))) return false;
    if (FAILED(graph->AddFilter(added, nullptr))) return false;
    CComPtr<IPin> addedIn = GetPin(added, PINDIR_INPUT);
    if (addedIn && SUCCEEDED(graph->ConnectDirect(sourceOut, addedIn, nullptr))) {
        // A splitter makes its output pins once its input is connected.
        CComPtr<IPin> addedOut = GetPin(added, PINDIR_OUTPUT);
        if (addedOut && SUCCEEDED(graph->Connect(addedOut, in))) return true;
    }
    // Removing the filter disconnects it.
    graph->RemoveFilter(added);
    return false;
}
