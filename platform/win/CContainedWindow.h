// CContainedWindow: a child window (a system "EDIT", say) whose messages go to
// another object's message map under a chosen map number, before the
// window's own class procedure sees what that map leaves. It is either
// created through a superclass of the named class, so that its map sees every
// message from the first, or put over an existing window by subclassing.
#pragma once

#include "CMessageMap.h"
#include "CWindow.h"

namespace ATL {

class CContainedWindow : public CWindow {
public:
    CContainedWindow(LPCWSTR className, CMessageMap* object, DWORD msgMapID = 0)
        : m_lpszClassName(className), m_pObject(object), m_dwMsgMapID(msgMapID)
    {
    }
    explicit CContainedWindow(CMessageMap* object, DWORD msgMapID = 0) : CContainedWindow(nullptr, object, msgMapID) {}
    CContainedWindow(const CContainedWindow&) = delete;
    CContainedWindow& operator=(const CContainedWindow&) = delete;

    HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR windowName = nullptr, DWORD style = 0,
                DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID createParam = nullptr);
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();
    void SwitchMessageMap(DWORD msgMapID) { m_dwMsgMapID = msgMapID; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, message, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    LPCWSTR m_lpszClassName;
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;
    CMessageMap* m_pObject;
    DWORD m_dwMsgMapID;

private:
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Disconnect(HWND window);

    bool m_subclassed = false;
};

} // namespace ATL

using ATL::CContainedWindow;
