// CTheme and CThemeImpl<T>: the visual-style data of a window. The theme is
// opened on WM_CREATE, reopened on WM_THEMECHANGED and closed on WM_DESTROY;
// a window with a client edge gets the themed edge on WM_NCPAINT. Without
// visual styles (Wine's default) the theme stays null and nothing changes.
#pragma once

#include "CMessageMap.h"

#include <windows.h>
#include <uxtheme.h>

#include <string>

namespace WTL {

class CTheme {
public:
    HTHEME m_hTheme = nullptr;

    bool IsThemeNull() const { return m_hTheme == nullptr; }
    HTHEME OpenThemeData(HWND window, LPCWSTR classList);
    void CloseThemeData();
    // Paints the themed edge of a window with WS_EX_CLIENTEDGE after the
    // default non-client paint; false when there is no theme.
    bool DrawThemeClientEdge(HWND window, WPARAM updateRegion);
    // Visual styles are active: the theme library is there and the application themed.
    static bool IsThemingSupported();

protected:
    ~CTheme() = default;
};

template <class T, class TBase = CTheme>
class CThemeImpl : public TBase {
public:
    ~CThemeImpl() { TBase::CloseThemeData(); }

    void SetThemeClassList(LPCWSTR classList) { m_themeClassList = classList ? classList : L""; }
    LPCWSTR GetThemeClassList() const { return m_themeClassList.c_str(); }

    HTHEME OpenThemeData()
    {
        TBase::CloseThemeData();
        if (m_themeClassList.empty()) return nullptr;
        return TBase::OpenThemeData(static_cast<T*>(this)->m_hWnd, m_themeClassList.c_str());
    }

    BEGIN_MSG_MAP(CThemeImpl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_THEMECHANGED, OnThemeChanged)
        MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        OpenThemeData();
        bHandled = FALSE;
        return 1;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        TBase::CloseThemeData();
        bHandled = FALSE;
        return 1;
    }

    LRESULT OnThemeChanged(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        OpenThemeData();
        bHandled = FALSE;
        return 1;
    }

    LRESULT OnNcPaint(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        T* self = static_cast<T*>(this);
        bHandled = (::GetWindowLongPtrW(self->m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 &&
                   TBase::DrawThemeClientEdge(self->m_hWnd, wParam);
        return 0;
    }

    std::wstring m_themeClassList;
};

} // namespace WTL

using WTL::CTheme;
using WTL::CThemeImpl;
