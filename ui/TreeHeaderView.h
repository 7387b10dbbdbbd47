// CTreeHeaderView: the owner-drawn strip above the folder tree, as high as
// the list's header. It shows the caption "Folder" and, while the folder
// pane is shown, a button that hides the pane; its last 5 pixels resize the
// pane.
#pragma once

#include "BitmapDC.h"
#include "CWindowImpl.h"
#include "IViewServices.h"
#include "ViewEvent.h"

#include <memory>

class CTreeHeaderView : public CWindowImpl<CTreeHeaderView> {
public:
    enum MouseMode { MODE_NONE = 0, MODE_BUTTON = 1, MODE_TREE_RESIZE = 2 };

    explicit CTreeHeaderView(IViewServices& services);
    ~CTreeHeaderView() override;
    CTreeHeaderView(const CTreeHeaderView&) = delete;
    CTreeHeaderView& operator=(const CTreeHeaderView&) = delete;

    // The hide button: the strip's right end, as wide as its picture.
    RECT GetHideButtonRect() const;
    void Invalidate();
    void Paint();
    bool IsHot() const { return m_hot; }
    int GetMouseMode() const { return m_mouseMode; }

    // Set by the layout: true exactly while the folder pane is shown.
    bool m_buttonShown = false;

    KORVID_VIEW_EVENT(OnClose, void())

    BEGIN_MSG_MAP(CTreeHeaderView)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    void UpdateHot(POINT point);

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    IViewServices& m_services;
    bool m_hot = false;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_font;
    int m_mouseMode = MODE_NONE;
    POINT m_pressPoint = {0, 0};
    int m_startTreeWidth = 0;
};
