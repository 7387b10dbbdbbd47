// CListHeaderView: the owner-drawn strip of column titles above the sound
// list. It owns the list's columns, scrolls horizontally with the list,
// marks the sort column, reports title clicks, resizes columns at their
// borders, shows a show-tree button while the folder pane is hidden and
// resizes the folder pane from its first 5 pixels while the pane is shown.
#pragma once

#include "BitmapDC.h"
#include "CWindowImpl.h"
#include "IViewServices.h"
#include "ListColumns.h"
#include "ViewEvent.h"

#include <memory>

class CListView;

class CListHeaderView : public CWindowImpl<CListHeaderView> {
public:
    enum MouseMode { MODE_NONE = 0, MODE_TITLE = 1, MODE_BUTTON = 2, MODE_COLUMN_RESIZE = 3, MODE_TREE_RESIZE = 4 };

    explicit CListHeaderView(IViewServices& services);
    ~CListHeaderView() override;
    CListHeaderView(const CListHeaderView&) = delete;
    CListHeaderView& operator=(const CListHeaderView&) = delete;

    void SetListView(std::shared_ptr<CListView> listView) { m_listView = std::move(listView); }
    std::shared_ptr<CListView> GetListView() const { return m_listView; }
    std::shared_ptr<CListColumns> GetColumns() const { return m_columns; }

    // The strip's height: the title background's height + 1.
    static int GetHeight();
    // The visible column whose span [left, left + width) holds the client x.
    ListColumnPtr ColumnAt(int x) const;
    // The first visible column whose right edge lies within 5 pixels of x.
    ListColumnPtr ColumnBorderAt(int x) const;

    void Invalidate();
    void Redraw();
    void Paint();

    // Set by the layout: true exactly while the folder pane is hidden.
    bool m_showTreeButton = false;

    KORVID_VIEW_EVENT(OnColumnClick, void(ListColumnPtr))
    KORVID_VIEW_EVENT(OnShowTree, void())

    BEGIN_MSG_MAP(CListHeaderView)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    // Left edge of the first column: minus the list's horizontal position.
    int OriginX() const;
    RECT ButtonRect() const;
    bool InButton(POINT point) const;
    void UpdateHot(POINT point);

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    IViewServices& m_services;
    std::shared_ptr<CListView> m_listView;
    std::shared_ptr<CListColumns> m_columns;
    bool m_hot = false;
    int m_mouseMode = MODE_NONE;
    ListColumnPtr m_pressedColumn;
    POINT m_pressPoint = {0, 0};
    int m_startTreeWidth = 0;
    int m_startColumnWidth = 0;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_font;
};
