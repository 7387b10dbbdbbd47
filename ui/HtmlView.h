// CHtmlView: the system's web browser control in a child window of the
// ActiveX host, in which the store's pages are shown in place of the sound
// list. The host does all message handling; the control is reached through
// its IWebBrowser2 interface.
#pragma once

#include "CAxWindow.h"
#include "ComPtr.h"

#include <exdisp.h>

class CHtmlView : public CAxWindow {
public:
    // The identifier from which the host creates the system's browser control.
    static constexpr const wchar_t* BROWSER_CONTROL = L"Shell.Explorer.2";

    // A hidden child window hosting the control (the browser unless another
    // is named); null when the host class cannot be registered or the
    // control cannot be created (no window is left behind then).
    HWND Create(HWND parent, const RECT& rect, const wchar_t* control = BROWSER_CONTROL);

    // The hosted control, empty when it offers no browser interface.
    CComPtr<IWebBrowser2> GetWebBrowser() const;
};
