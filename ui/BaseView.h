// CBaseView: the plain child window that holds every view of the main
// window; the gaps between the views show its colour.
#pragma once

#include "CWindowImpl.h"

class CBaseView : public CWindowImpl<CBaseView> {
public:
    CBaseView() = default;
    ~CBaseView() override;
    CBaseView(const CBaseView&) = delete;
    CBaseView& operator=(const CBaseView&) = delete;

    static const COLORREF BACKGROUND = RGB(54, 54, 37);

    BEGIN_MSG_MAP(CBaseView)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    END_MSG_MAP()

private:
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    // The paint covers the whole client area.
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
};
