// CWindowImpl<T>: a window of a class of our own whose messages go to T's
// message map. The object is found through a window property, set with the
// window's first message; what the map leaves goes to the default (or, for a
// subclassed window, the original) window procedure. Handlers run inside the
// exception boundary; OnFinalMessage runs once the window is gone and no
// handler of it is on the stack any more.
#pragma once

#include "CMessageMap.h"
#include "CWindow.h"
#include "CWndClassInfo.h"
#include "WindowBoundary.h"

namespace ATL {

template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
public:
    virtual ~CWindowImplRoot() = default;

protected:
    int m_nestingDepth = 0; // handlers of this window on the stack
    bool m_destroyed = false; // WM_NCDESTROY seen; the end waits for the outermost handler
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

    static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
    static DWORD GetWndExStyle(DWORD exStyle) { return TWinTraits::GetWndExStyle(exStyle); }

    virtual WNDPROC GetWindowProc() { return WindowProc; }
    virtual void OnFinalMessage(HWND) {}

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, message, wParam, lParam);
    }

    // Takes over an existing window (a dialog's control, say).
    BOOL SubclassWindow(HWND window)
    {
        if (this->m_hWnd || !::IsWindow(window)) return FALSE;
        this->m_hWnd = window;
        SetWindowObject(window, static_cast<CWindowImplBaseT*>(this));
        m_pfnSuperWindowProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWindowProc())));
        return TRUE;
    }

    HWND UnsubclassWindow()
    {
        HWND window = this->m_hWnd;
        if (!window || reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) != GetWindowProc())
            return nullptr;
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        SetWindowObject(window, nullptr);
        m_pfnSuperWindowProc = ::DefWindowProcW;
        this->m_hWnd = nullptr;
        return window;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = FindWindowObject<CWindowImplBaseT>(window);
        if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
        return self->Dispatch(window, message, wParam, lParam);
    }

protected:
    HWND CreateImpl(ATOM atom, HWND parent, _U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                    _U_MENUorID menuOrId, LPVOID createParam)
    {
        if (!atom || this->m_hWnd) return nullptr;
        SetCreatingWindow(static_cast<CWindowImplBaseT*>(this));
        CWindow window;
        HWND created = window.Create(MAKEINTATOM(atom), parent, rect, name, style, exStyle, menuOrId, createParam);
        TakeCreatingWindow();
        return created;
    }

private:
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ++this->m_nestingDepth;
        LRESULT result = CallInsideBoundary([&] {
            LRESULT handled = 0;
            if (!this->ProcessWindowMessage(window, message, wParam, lParam, handled, 0))
                handled = DefWindowProc(message, wParam, lParam);
            return handled;
        });
        --this->m_nestingDepth;
        if (message == WM_NCDESTROY) this->m_destroyed = true;
        if (this->m_destroyed && this->m_nestingDepth == 0) Finish(window);
        return result;
    }

    void Finish(HWND window)
    {
        this->m_destroyed = false;
        if (m_pfnSuperWindowProc != ::DefWindowProcW &&
            reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == GetWindowProc())
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        SetWindowObject(window, nullptr);
        m_pfnSuperWindowProc = ::DefWindowProcW;
        this->m_hWnd = nullptr;
        CallInsideBoundary([&] {
            OnFinalMessage(window);
            return LRESULT(0);
        });
    }
};

template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
public:
    DECLARE_WND_CLASS(nullptr)

    // A style or extended style of 0 takes the traits' default.
    HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR windowName = nullptr, DWORD style = 0,
                DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID createParam = nullptr)
    {
        ATOM atom = T::GetWndClassInfo().Register(CWindowImplBaseT<TBase, TWinTraits>::WindowProc);
        return this->CreateImpl(atom, parent, rect, windowName, T::GetWndStyle(style), T::GetWndExStyle(exStyle),
                                menuOrId, createParam);
    }
};

} // namespace ATL

using ATL::CWindowImpl;
using ATL::CWindowImplBaseT;
