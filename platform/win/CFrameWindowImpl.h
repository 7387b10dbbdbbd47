// CFrameWindowImpl<T>: a top-level frame with a menu bar, an accelerator
// table and a window icon (all of the resource number that
// DECLARE_FRAME_WND_CLASS names) and one client window that its layout
// stretches over the client area. What the derived map leaves of WM_COMMAND
// goes on to the client window.
#pragma once

#include "CWindowImpl.h"

namespace WTL {

template <class T, class TBase = ATL::CWindow, class TWinTraits = ATL::CFrameWinTraits>
class CFrameWindowImpl : public ATL::CWindowImplBaseT<TBase, TWinTraits> {
public:
    HWND m_hWndClient = nullptr;
    HMENU m_hMenu = nullptr;
    HACCEL m_hAccel = nullptr;

    ~CFrameWindowImpl() override
    {
        if (m_hAccel) ::DestroyAcceleratorTable(m_hAccel);
    }

    HWND Create(HWND parent = nullptr, ATL::_U_RECT rect = nullptr, LPCWSTR windowName = nullptr, DWORD style = 0,
                DWORD exStyle = 0, HMENU menu = nullptr, LPVOID createParam = nullptr)
    {
        ATOM atom = T::GetWndClassInfo().Register(ATL::CWindowImplBaseT<TBase, TWinTraits>::WindowProc);
        return this->CreateImpl(atom, parent, rect, windowName, T::GetWndStyle(style), T::GetWndExStyle(exStyle),
                                menu, createParam);
    }

    // Creates the frame with the menu and accelerators of the class's resource number.
    HWND CreateEx(HWND parent = nullptr, ATL::_U_RECT rect = nullptr, DWORD style = 0, DWORD exStyle = 0,
                  LPVOID createParam = nullptr)
    {
        const UINT resourceId = T::GetWndClassInfo().m_uCommonResourceID;
        HINSTANCE instance = ATL::GetModuleInstance();
        m_hMenu = ::LoadMenuW(instance, MAKEINTRESOURCEW(resourceId));
        if (!m_hAccel) m_hAccel = ::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(resourceId));
        HWND window = Create(parent, rect, nullptr, style, exStyle, m_hMenu, createParam);
        if (!window && m_hMenu) {
            ::DestroyMenu(m_hMenu);
            m_hMenu = nullptr;
        }
        return window;
    }

    // The client window fills the client area.
    void UpdateLayout(BOOL = TRUE)
    {
        RECT client = {};
        this->GetClientRect(&client);
        if (m_hWndClient)
            ::SetWindowPos(m_hWndClient, nullptr, client.left, client.top, client.right - client.left,
                           client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    BEGIN_MSG_MAP(CFrameWindowImpl)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()

private:
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        if (wParam != SIZE_MINIMIZED) static_cast<T*>(this)->UpdateLayout();
        bHandled = FALSE;
        return 0;
    }

    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        // The client window covers everything.
        if (!m_hWndClient) bHandled = FALSE;
        return 1;
    }

    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        if (m_hWndClient && ::IsWindow(m_hWndClient)) ::SetFocus(m_hWndClient);
        bHandled = FALSE;
        return 1;
    }

    LRESULT OnCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        if (!m_hWndClient) {
            bHandled = FALSE;
            return 0;
        }
        return ::SendMessageW(m_hWndClient, message, wParam, lParam);
    }
};

} // namespace WTL

using WTL::CFrameWindowImpl;

// The frame's class, with the icon of the frame's resource number.
#define DECLARE_FRAME_WND_CLASS(WndClassName, uCommonResourceID)                                             \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                             \
    {                                                                                                        \
        static ATL::CWndClassInfo info(WndClassName, CS_DBLCLKS, COLOR_WINDOW, uCommonResourceID);           \
        return info;                                                                                         \
    }
