// CWindow: a window handle with thin member wrappers over the system calls.
// It owns nothing; destroying the object leaves the window alone.
#pragma once

#include "CString.h"
#include "Geometry.h"

#include <windows.h>

namespace ATL {

// The module whose resources and window classes the window library uses:
// the executable.
HINSTANCE GetModuleInstance();

// A rectangle argument given as a reference or a pointer (null: default).
class _U_RECT {
public:
    _U_RECT(LPRECT rect) : m_lpRect(rect) {}
    _U_RECT(RECT& rect) : m_lpRect(&rect) {}
    LPRECT m_lpRect;
};

// A menu handle or a child-window id.
class _U_MENUorID {
public:
    _U_MENUorID(HMENU menu) : m_hMenu(menu) {}
    _U_MENUorID(UINT id) : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) {}
    HMENU m_hMenu;
};

// The top-left corner of a window of the given size centred on reference
// and kept inside area: its right and bottom edges first, then its left and
// top edges, so a window larger than the area starts at the area's corner.
POINT CenteredPosition(const RECT& reference, const RECT& area, SIZE size);

class CWindow {
public:
    // Position and size that let the system choose (CW_USEDEFAULT).
    static RECT rcDefault;

    HWND m_hWnd = nullptr;

    CWindow(HWND window = nullptr) : m_hWnd(window) {}
    CWindow& operator=(HWND window) { m_hWnd = window; return *this; }
    operator HWND() const { return m_hWnd; }

    void Attach(HWND window) { m_hWnd = window; }
    HWND Detach() { HWND window = m_hWnd; m_hWnd = nullptr; return window; }

    HWND Create(LPCWSTR className, HWND parent, _U_RECT rect = nullptr, LPCWSTR windowName = nullptr,
                DWORD style = 0, DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID createParam = nullptr);
    BOOL DestroyWindow();
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    // Removes then adds style bits; with flags, SetWindowPos applies the frame change.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrW(m_hWnd, index); }
    LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrW(m_hWnd, index, value); }

    BOOL SetWindowText(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    int GetWindowText(CString& text) const;
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    HICON SetIcon(HICON icon, BOOL big = TRUE)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }

    BOOL GetClientRect(LPRECT rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL GetWindowRect(LPRECT rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL ClientToScreen(LPPOINT point) const { return ::ClientToScreen(m_hWnd, point); }
    BOOL ClientToScreen(LPRECT rect) const;
    BOOL ScreenToClient(LPPOINT point) const { return ::ScreenToClient(m_hWnd, point); }
    BOOL ScreenToClient(LPRECT rect) const;
    int MapWindowPoints(HWND to, LPPOINT points, UINT count) const { return ::MapWindowPoints(m_hWnd, to, points, count); }
    int MapWindowPoints(HWND to, LPRECT rect) const
    {
        return ::MapWindowPoints(m_hWnd, to, reinterpret_cast<LPPOINT>(rect), 2);
    }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    BOOL MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    BOOL SetWindowPos(HWND insertAfter, LPCRECT rect, UINT flags)
    {
        return SetWindowPos(insertAfter, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, flags);
    }
    // Centres over the parent's client area (child) or the owner's window
    // (when visible and not minimised), else over the monitor's work area,
    // kept inside the work area (CenteredPosition).
    BOOL CenterWindow(HWND center = nullptr);

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(HWND window) const { return ::IsChild(m_hWnd, window); }

    BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw); }
    HDC GetDC() { return ::GetDC(m_hWnd); }
    int ReleaseDC(HDC dc) { return ::ReleaseDC(m_hWnd, dc); }

    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    HWND GetParent() const { return ::GetParent(m_hWnd); }
    HWND SetParent(HWND parent) { return ::SetParent(m_hWnd, parent); }
    HWND GetTopLevelParent() const { return ::GetAncestor(m_hWnd, GA_ROOT); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    BOOL SetDlgItemText(int id, LPCWSTR text) { return ::SetDlgItemTextW(m_hWnd, id, text); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }

    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    BOOL SetMenu(HMENU menu) { return ::SetMenu(m_hWnd, menu); }
    BOOL DrawMenuBar() { return ::DrawMenuBar(m_hWnd); }

    BOOL GetScrollInfo(int bar, LPSCROLLINFO info) const { return ::GetScrollInfo(m_hWnd, bar, info); }
    int SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, bar, info, redraw); }
    BOOL ShowScrollBar(int bar, BOOL show = TRUE) { return ::ShowScrollBar(m_hWnd, bar, show); }
    int ScrollWindowEx(int dx, int dy, UINT flags, LPCRECT scroll = nullptr, LPCRECT clip = nullptr,
                       HRGN updateRegion = nullptr, LPRECT update = nullptr)
    {
        return ::ScrollWindowEx(m_hWnd, dx, dy, scroll, clip, updateRegion, update, flags);
    }
};

} // namespace ATL

using ATL::_U_MENUorID;
using ATL::_U_RECT;
using ATL::CWindow;
using ATL::CenteredPosition;
