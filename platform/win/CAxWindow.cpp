/*
 * Reaches the ActiveX host in atl.dll through lookups made at run time. Library loads the DLL and
 * resolves AtlAxWinInit and AtlAxGetControl once per process, and both wrappers and CAxWindow go
 * through it. Create registers the host class before making an AtlAxWin window. QueryControl asks
 * the host for its control and then asks that control for the wanted interface.
 */
#include "CAxWindow.h"

#include "ComPtr.h"

#include <mutex>

namespace ATL {

namespace {

typedef BOOL(WINAPI* AxWinInitFunction)();
typedef HRESULT(WINAPI* AxGetControlFunction)(HWND, IUnknown**);

struct AtlLibrary {
    AxWinInitFunction init = nullptr;
    AxGetControlFunction getControl = nullptr;
    bool registered = false;
};

// atl.dll stays loaded for the rest of the process: its class is registered.
// Only the system folder's copy is loaded, never one planted beside the
// program or in the current folder.
const AtlLibrary& Library()
{
    static AtlLibrary library;
    static std::once_flag once;
    // call_once runs the load once even when threads race, and its outcome is kept: after a
    // failure, later calls do not try again.
    std::call_once(once, [] {
        HMODULE module = ::LoadLibraryExW(L"atl.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) return;
        library.init = reinterpret_cast<AxWinInitFunction>(
            reinterpret_cast<void*>(::GetProcAddress(module, "AtlAxWinInit")));
        library.getControl = reinterpret_cast<AxGetControlFunction>(
            reinterpret_cast<void*>(::GetProcAddress(module, "AtlAxGetControl")));
        library.registered = library.init && library.getControl && library.init();
    });
    return library;
}

} // namespace

bool AtlAxWinInit()
{
    return Library().registered;
}

HRESULT AtlAxGetControl(HWND host, IUnknown** control)
{
    // The out pointer is cleared first, so the caller sees null on every failure path.
    if (!control) return E_POINTER;
    *control = nullptr;
    const AtlLibrary& library = Library();
    if (!library.getControl) return E_FAIL;
    return library.getControl(host, control);
}

HWND CAxWindow::Create(HWND parent, _U_RECT rect, LPCWSTR controlName, DWORD style, DWORD exStyle,
                       _U_MENUorID menuOrId, LPVOID createParam)
{
    if (!AtlAxWinInit()) return nullptr;
    return CWindow::Create(GetWndClassName(), parent, rect, controlName, style, exStyle, menuOrId, createParam);
}

HRESULT CAxWindow::QueryControl(REFIID iid, void** object) const
{
    if (!object) return E_POINTER;
    *object = nullptr;
    CComPtr<IUnknown> control;
    HRESULT hr = AtlAxGetControl(m_hWnd, &control);
    if (FAILED(hr)) return hr;
    // A success result that still hands back no control is reported as E_NOINTERFACE.
    if (!control) return E_NOINTERFACE;
    return control->QueryInterface(iid, object);
}

} // namespace ATL
