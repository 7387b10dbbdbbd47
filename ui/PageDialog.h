// CPageDialog<IDD, 1>: a child dialog shown as one page of a tab control.
// Apart from its theme data it handles nothing itself: every message goes to
// the owner dialog's alternate map (so the owner handles the page's control
// notifications), and what the owner leaves gets the default dialog treatment.
#pragma once

#include "CDialogImpl.h"
#include "CThemeImpl.h"

template <int TIDD, int TMapId = 1>
struct CPageDialog : public ATL::CDialogImpl<CPageDialog<TIDD, TMapId>>,
                     public WTL::CThemeImpl<CPageDialog<TIDD, TMapId>> {
    enum { IDD = TIDD };
    typedef WTL::CThemeImpl<CPageDialog<TIDD, TMapId>> Theme;

    explicit CPageDialog(ATL::CMessageMap* owner) : m_owner(owner) {}

    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override
    {
        if (Theme::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
        return m_owner && m_owner->ProcessWindowMessage(window, message, wParam, lParam, result, TMapId);
    }

    ATL::CMessageMap* m_owner;
};
