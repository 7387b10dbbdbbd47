#include "HtmlView.h"

HWND CHtmlView::Create(HWND parent, const RECT& rect, const wchar_t* control)
{
    RECT area = rect;
    if (!CAxWindow::Create(parent, area, control, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) return nullptr;
    // A host whose control failed to come up is of no use to anyone.
    CComPtr<IUnknown> hosted;
    if (FAILED(QueryControl(&hosted)) || !hosted) {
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
