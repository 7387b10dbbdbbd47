// CPopupListBox: the owner-drawn drop-down list under the search edit. It
// highlights the item under the mouse, never takes the focus, and raises
// OnSelect when a mouse button is released; the receiver reads GetCurSel.
#pragma once

#include "BitmapDC.h"
#include "CString.h"
#include "ScrollingWindowImpl.h"
#include "ViewEvent.h"

#include <memory>
#include <vector>

class CPopupListBox : public zel::CScrollingWindowImpl<CPopupListBox> {
    typedef zel::CScrollingWindowImpl<CPopupListBox> Base;

public:
    static const int MAX_ROWS = 10;

    CPopupListBox();
    ~CPopupListBox() override;
    CPopupListBox(const CPopupListBox&) = delete;
    CPopupListBox& operator=(const CPopupListBox&) = delete;

    // A drop shadow under the list; the paint covers the client area, so no brush.
    DECLARE_WND_CLASS_EX(nullptr, CS_DROPSHADOW, -1)

    static DWORD GetWndStyle(DWORD style) { return style ? style : WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER; }

    // Fits the window to the items: as wide as the widest text + 8 (at least
    // the minimum width), at most MAX_ROWS rows high.
    void UpdateSize();
    // Highlights the item (clamped to the items; -1 = none) and scrolls it into view.
    void SetCurSel(int index);
    int GetCurSel() const { return m_current; }
    // The item at the client point, or -1 outside the items or the client area.
    int HitTest(POINT point) const;
    CString GetItemText(int index) const { return m_items[static_cast<size_t>(index)]; }
    int GetItemHeight() const { return m_itemHeight; }
    void Invalidate();

    void OnHScrolled(int delta) override;
    void OnVScrolled(int delta) override;

    std::vector<CString> m_items;
    int m_minWidth = 0;

    KORVID_VIEW_EVENT(OnSelect, void())

    BEGIN_MSG_MAP(CPopupListBox)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_XBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

private:
    void Paint();
    void SetCurrentFromPoint(LPARAM lParam);

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, BOOL&) { return MA_NOACTIVATE; }
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);

    int m_current = -1;
    int m_itemHeight;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    HFONT m_font;
    bool m_dirty = true;
};
