/*
 * Helpers the property dialogs call while they open: registering the common control classes,
 * adding tab items and laying a page over a tab's display area.
 */
#include "DialogFrame.h"

#include "CThemeImpl.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace DialogFrame {

void RegisterControls()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
}

void InsertTab(HWND tab, int index, const CString& text)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    // The cast only satisfies the non-const text field of TCITEMW.
    item.pszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void PlacePage(HWND tab, HWND page, bool show)
{
    if (!page) return;
    RECT area = {};
    ::GetClientRect(tab, &area);
    ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    ::MapWindowPoints(tab, ::GetParent(tab), reinterpret_cast<LPPOINT>(&area), 2);
    ::SetWindowPos(page, tab, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
    if (WTL::CTheme::IsThemingSupported()) ::EnableThemeDialogTexture(page, ETDT_ENABLETAB);
}

} // namespace DialogFrame
