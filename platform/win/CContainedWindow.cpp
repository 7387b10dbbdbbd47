/*
 * Routes a child window's messages into a CMessageMap object, either by creating the window from a
 * superclass of its class or by replacing an existing window's procedure. Both paths lead to the
 * static WindowProc, which finds the attached object and calls Dispatch. Whatever the map leaves
 * goes to the saved m_pfnSuperWindowProc. Disconnect undoes the attachment so the object can be
 * attached again.
 */
#include "CContainedWindow.h"

#include "WindowBoundary.h"

#include <map>
#include <mutex>
#include <string>

namespace ATL {

namespace {

struct Superclass {
    ATOM atom = 0;
    WNDPROC original = nullptr;
};

// One superclass per system class, registered on first use ("ATL:EDIT").
Superclass RegisterSuperclass(LPCWSTR className)
{
    static std::mutex lock;
    static std::map<std::wstring, Superclass> classes;
    std::lock_guard<std::mutex> guard(lock);
    Superclass& entry = classes[className];
    // A cached class is returned at once; an entry whose lookup failed keeps atom 0, so the next
    // call for that name tries again.
    if (entry.atom) return entry;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // The system's class is tried first, then one of this module's; if neither exists, the zero
    // atom makes Create fail.
    if (!::GetClassInfoExW(nullptr, className, &wc) && !::GetClassInfoExW(GetModuleInstance(), className, &wc))
        return entry;
    const std::wstring name = std::wstring(L"ATL:") + className;
    entry.original = wc.lpfnWndProc;
    // Every window of the superclass starts in WindowProc, while the class's own procedure is kept
    // for DefWindowProc.
    wc.lpfnWndProc = CContainedWindow::WindowProc;
    wc.hInstance = GetModuleInstance();
    wc.lpszClassName = name.c_str();
    entry.atom = ::RegisterClassExW(&wc);
    return entry;
}

} // namespace

HWND CContainedWindow::Create(HWND parent, _U_RECT rect, LPCWSTR windowName, DWORD style, DWORD exStyle,
                              _U_MENUorID menuOrId, LPVOID createParam)
{
    if (m_hWnd || !m_lpszClassName) return nullptr;
    Superclass superclass = RegisterSuperclass(m_lpszClassName);
    if (!superclass.atom) return nullptr;
    m_pfnSuperWindowProc = superclass.original;
    SetCreatingWindow(this);
    CWindow window;
    HWND created = window.Create(MAKEINTATOM(superclass.atom), parent, rect, windowName, style, exStyle, menuOrId,
                                 createParam);
    TakeCreatingWindow();
    return created;
}

BOOL CContainedWindow::SubclassWindow(HWND window)
{
    if (m_hWnd || !::IsWindow(window)) return FALSE;
    m_hWnd = window;
    SetWindowObject(window, this);
    m_pfnSuperWindowProc =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    m_subclassed = true;
    return TRUE;
}

HWND CContainedWindow::UnsubclassWindow()
{
    HWND window = m_hWnd;
    // Restoring is refused when another procedure has been put over WindowProc since, because
    // restoring would cut that procedure out of the chain.
    if (!window || !m_subclassed ||
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) != WindowProc)
        return nullptr;
    Disconnect(window);
    return window;
}

LRESULT CALLBACK CContainedWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = FindWindowObject<CContainedWindow>(window);
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->Dispatch(window, message, wParam, lParam);
}

LRESULT CContainedWindow::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallInsideBoundary([&] {
        LRESULT handled = 0;
        if (!m_pObject || !m_pObject->ProcessWindowMessage(window, message, wParam, lParam, handled, m_dwMsgMapID))
            handled = DefWindowProc(message, wParam, lParam);
        return handled;
    });
    // Detaching only after the map has run lets the map still handle WM_NCDESTROY.
    if (message == WM_NCDESTROY) Disconnect(window);
    return result;
}

void CContainedWindow::Disconnect(HWND window)
{
    if (m_subclassed && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == WindowProc)
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
    SetWindowObject(window, nullptr);
    m_subclassed = false;
    m_hWnd = nullptr;
}

} // namespace ATL
