// CAxWindow: the ActiveX host window of the system's atl.dll, loaded at run
// time. The window's text names the control the host creates (a ProgID such
// as "Shell.Explorer.2"); the control is then reached through the host.
#pragma once

#include "CWindow.h"

#include <objbase.h>

namespace ATL {

// Loads atl.dll once and registers its host class; false when either fails.
bool AtlAxWinInit();
// The hosted control's IUnknown (AddRef'd) through atl.dll.
HRESULT AtlAxGetControl(HWND host, IUnknown** control);

class CAxWindow : public CWindow {
public:
    CAxWindow(HWND window = nullptr) : CWindow(window) {}

    static LPCWSTR GetWndClassName() { return L"AtlAxWin"; }

    // Null when the host class cannot be registered or the window not created.
    HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR controlName = nullptr, DWORD style = 0,
                DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID createParam = nullptr);

    HRESULT QueryControl(REFIID iid, void** object) const;
    template <class Q>
    HRESULT QueryControl(Q** object) const
    {
        return QueryControl(__uuidof(Q), reinterpret_cast<void**>(object));
    }
};

} // namespace ATL

using ATL::CAxWindow;
