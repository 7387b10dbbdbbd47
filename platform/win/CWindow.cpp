/*
 * Implements CWindow's out-of-line members. Create falls back to rcDefault when no rectangle is
 * given, and ModifyStyle and ModifyStyleEx share one helper that writes only on a real change.
 * GetWindowText reads straight into the CString's buffer. The rectangle conversions treat a RECT
 * as two points. CenterWindow chooses a reference rectangle and a bounding area, then leaves the
 * clamping to CenteredPosition.
 */
#include "CWindow.h"

namespace ATL {

RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

HINSTANCE GetModuleInstance()
{
    return ::GetModuleHandleW(nullptr);
}

namespace {

// rcDefault's width (0 - CW_USEDEFAULT) is CW_USEDEFAULT again, as the
// system expects; the subtraction runs unsigned so it cannot overflow.
int Extent(LONG from, LONG to)
{
    return static_cast<int>(static_cast<UINT>(to) - static_cast<UINT>(from));
}

BOOL ChangeStyle(HWND window, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
    DWORD changed = (style & ~remove) | add;
    // An unchanged style returns FALSE before any write or SetWindowPos. For example, removing and
    // adding the same bit that is already set leaves the style as it was.
    if (style == changed) return FALSE;
    ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(changed));
    // With no flags, the new style is stored but the frame is not recalculated or redrawn. Callers
    // pass SWP_FRAMECHANGED or similar to apply it.
    if (flags) ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

HWND CWindow::Create(LPCWSTR className, HWND parent, _U_RECT rect, LPCWSTR windowName, DWORD style, DWORD exStyle,
                     _U_MENUorID menuOrId, LPVOID createParam)
{
    // A null rectangle means rcDefault, so the system picks the position and size.
    const RECT& area = rect.m_lpRect ? *rect.m_lpRect : rcDefault;
    m_hWnd = ::CreateWindowExW(exStyle, className, windowName, style, area.left, area.top,
                               Extent(area.left, area.right), Extent(area.top, area.bottom), parent,
                               menuOrId.m_hMenu, GetModuleInstance(), createParam);
    return m_hWnd;
}

BOOL CWindow::DestroyWindow()
{
    // On failure m_hWnd is kept, so the object still refers to the window.
    if (!::DestroyWindow(m_hWnd)) return FALSE;
    m_hWnd = nullptr;
    return TRUE;
}

BOOL CWindow::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ChangeStyle(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWindow::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ChangeStyle(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWindow::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    // The extra character is room for the terminator. The length can overstate the text, so
    // ReleaseBuffer cuts at the count actually copied.
    int copied = ::GetWindowTextW(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer(copied);
    return copied;
}

BOOL CWindow::ClientToScreen(LPRECT rect) const
{
    // A RECT is two POINTs, (left, top) then (right, bottom). The && skips the second corner if
    // the first conversion fails.
    return ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect)) &&
           ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

BOOL CWindow::ScreenToClient(LPRECT rect) const
{
    return ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect)) &&
           ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

POINT CenteredPosition(const RECT& reference, const RECT& area, SIZE size)
{
    // For a reference of 0..1000 and a width of 1200 in an area of 0..1000, left starts at -100.
    // It moves to -200 to fit the right edge, then to 0 at the left edge.
    LONG left = (reference.left + reference.right) / 2 - size.cx / 2;
    LONG top = (reference.top + reference.bottom) / 2 - size.cy / 2;
    if (left + size.cx > area.right) left = area.right - size.cx;
    if (left < area.left) left = area.left;
    if (top + size.cy > area.bottom) top = area.bottom - size.cy;
    if (top < area.top) top = area.top;
    return {left, top};
}

BOOL CWindow::CenterWindow(HWND center)
{
    const DWORD style = GetStyle();
    const bool child = (style & WS_CHILD) != 0;
    // By default, a child centres on its parent and a top-level window on its owner.
    if (!center) center = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    RECT area = {};
    RECT reference = {};
    if (child) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::GetClientRect(center, &reference);
        ::MapWindowPoints(center, parent, reinterpret_cast<LPPOINT>(&reference), 2);
    } else {
        // A hidden or minimised owner is dropped. The monitor then comes from the window itself,
        // and the work area is centred on.
        if (center && (!::IsWindowVisible(center) || ::IsIconic(center))) center = nullptr;
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &info);
        area = info.rcWork;
        if (center) ::GetWindowRect(center, &reference);
        else reference = area;
    }

    RECT own = {};
    GetWindowRect(&own);
    const POINT place = CenteredPosition(reference, area, {own.right - own.left, own.bottom - own.top});
    // SWP_NOSIZE makes the -1 sizes ignored.
    return SetWindowPos(nullptr, place.x, place.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace ATL
