// CWndClassInfo: what a window class of ours is registered with, once per
// process, on the first creation of one of its windows; and the window
// traits that give a window implementation its default styles.
#pragma once

#include <windows.h>

#include <mutex>

namespace ATL {

class CWndClassInfo {
public:
    // background: a system colour index (COLOR_WINDOW...), -1 for no brush.
    // resourceId: the icon of the same number as the window's resources, or 0.
    CWndClassInfo(LPCWSTR name, UINT style, int background, UINT resourceId = 0)
        : m_name(name), m_style(style), m_background(background), m_uCommonResourceID(resourceId)
    {
    }
    CWndClassInfo(const CWndClassInfo&) = delete;
    CWndClassInfo& operator=(const CWndClassInfo&) = delete;

    // The class atom; 0 when registration failed.
    ATOM Register(WNDPROC procedure);

    LPCWSTR m_name;
    UINT m_style;
    int m_background;
    UINT m_uCommonResourceID;

private:
    std::once_flag m_once;
    ATOM m_atom = 0;
    wchar_t m_autoName[32] = {};
};

template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
public:
    static DWORD GetWndStyle(DWORD style) { return style == 0 ? t_dwStyle : style; }
    static DWORD GetWndExStyle(DWORD exStyle) { return exStyle == 0 ? t_dwExStyle : exStyle; }
};

typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>
    CFrameWinTraits;

} // namespace ATL

using ATL::CControlWinTraits;
using ATL::CFrameWinTraits;
using ATL::CWinTraits;
using ATL::CWndClassInfo;

// A window implementation's own class: a null name gets one made up.
#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                                     \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                             \
    {                                                                                                        \
        static ATL::CWndClassInfo info(WndClassName, style, bkgnd);                                          \
        return info;                                                                                         \
    }
#define DECLARE_WND_CLASS(WndClassName) DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)
