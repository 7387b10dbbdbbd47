#include "CThemeImpl.h"

namespace WTL {

HTHEME CTheme::OpenThemeData(HWND window, LPCWSTR classList)
{
    CloseThemeData();
    m_hTheme = ::OpenThemeData(window, classList);
    return m_hTheme;
}

void CTheme::CloseThemeData()
{
    if (m_hTheme) ::CloseThemeData(m_hTheme);
    m_hTheme = nullptr;
}

bool CTheme::DrawThemeClientEdge(HWND window, WPARAM updateRegion)
{
    if (IsThemeNull()) return false;
    // The default paint draws the scroll bars and the plain edge; the theme then paints over the edge only.
    ::DefWindowProcW(window, WM_NCPAINT, updateRegion, 0);
    HDC dc = ::GetWindowDC(window);
    if (!dc) return true;
    RECT frame = {};
    ::GetWindowRect(window, &frame);
    ::OffsetRect(&frame, -frame.left, -frame.top);
    RECT inside = frame;
    ::InflateRect(&inside, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    ::ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    ::DrawThemeBackground(m_hTheme, dc, 0, 0, &frame, nullptr);
    ::ReleaseDC(window, dc);
    return true;
}

bool CTheme::IsThemingSupported()
{
    return ::GetModuleHandleW(L"uxtheme.dll") && ::IsAppThemed();
}

} // namespace WTL
