#include "HtmlView.h"

namespace {

// The identifier from which the host creates the browser control.
const wchar_t BROWSER_CONTROL[] = L"Shell.Explorer.2";

} // namespace

HWND CHtmlView::Create(HWND parent, const RECT& rect)
{
    RECT area = rect;
    if (!CAxWindow::Create(parent, area, BROWSER_CONTROL, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) return nullptr;
    // A host whose control failed to come up is of no use to anyone.
    CComPtr<IUnknown> control;
    if (FAILED(QueryControl(&control)) || !control) {
        DestroyWindow();
        return nullptr;
    }
    return m_hWnd;
}

CComPtr<IWebBrowser2> CHtmlView::GetWebBrowser() const
{
    CComPtr<IWebBrowser2> browser;
    if (FAILED(QueryControl(&browser))) return CComPtr<IWebBrowser2>();
    return browser;
}
