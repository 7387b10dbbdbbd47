/*
 * Holds a list of strings and a current index, and paints the visible rows into a back-buffer
 * bitmap, redrawn after Invalidate sets m_dirty. Vertical scrolling uses the base class's axis in
 * pixels, with one line equal to one item height; the horizontal axis stays at extent 1. Mouse
 * moves and presses set the current row through HitTest, a press captures the mouse, and a release
 * raises OnSelect. Callers fill m_items and then call UpdateSize.
 */
#include "PopupListBox.h"

#include "BufferedPaint.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

#include <algorithm>

CPopupListBox::CPopupListBox() : m_font(CreateIconTitleFont(false))
{
    // Row height is the height of "0" plus 7 pixels, because text is drawn 4 pixels below the row
    // top; 16-pixel text gives 23-pixel rows.
    m_itemHeight = MeasureText(nullptr, nullptr, m_font, L"0").cy + 7;
    m_vAxis.lineSize = m_itemHeight;
    m_hAxis.lineSize = 0;
    m_hAxis.extent = 1;
}

CPopupListBox::~CPopupListBox()
{
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_font);
}

void CPopupListBox::Invalidate()
{
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPopupListBox::UpdateSize()
{
    int width = 0;
    for (const CString& item : m_items) width = std::max(width, static_cast<int>(MeasureText(m_hWnd, m_bitmap, m_font, item).cx));
    width = std::max(width + 8, m_minWidth);
    const int contentHeight = static_cast<int>(m_items.size()) * m_itemHeight;
    // Example with 23-pixel rows: 25 items give an extent of 575, but the window is sized to 230,
    // so the list scrolls.
    m_vAxis.extent = std::max(contentHeight, 1);
    m_hAxis.extent = 1;
    UpdateScrollBars();
    if (IsWindow()) {
        // AdjustWindowRectEx turns the client size into a window size with the current styles,
        // such as the border.
        RECT rect = {0, 0, width, std::min(contentHeight, MAX_ROWS * m_itemHeight)};
        ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
        SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
}

void CPopupListBox::SetCurSel(int index)
{
    const int count = static_cast<int>(m_items.size());
    // Past the end means the last item; an empty list has none.
    m_current = std::min(count - 1, std::max(index, -1));
    Invalidate();
    if (!IsWindow()) return;
    if (m_current == -1) {
        m_vAxis.position = 0;
    } else {
        RECT client = {};
        GetClientRect(&client);
        const int first = m_vAxis.position / m_itemHeight;
        // Example: position 46, rows 23, client 100 gives rows 2 to 5 in view; current 7 sets
        // position (7-3)*23 = 92, which shows rows 4 to 7.
        const int last = first + client.bottom / m_itemHeight - 1;
        if (m_current < first)
            m_vAxis.position = m_current * m_itemHeight;
        else if (m_current > last)
            m_vAxis.position = (m_current - (last - first)) * m_itemHeight;
        else
            return;
    }
    m_hAxis.position = 0;
    UpdateScrollBars();
    Invalidate();
}

int CPopupListBox::HitTest(POINT point) const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    // A release outside the list (it holds the capture), also beside it,
    // must select nothing.
    if (!::PtInRect(&client, point)) return -1;
    // Rows are counted from position / height, as Paint draws them from the client top.
    const int row = m_vAxis.position / m_itemHeight + point.y / m_itemHeight;
    return row < 0 || row >= static_cast<int>(m_items.size()) ? -1 : row;
}

void CPopupListBox::OnHScrolled(int delta)
{
    // The base class moves the axis, and the buffer is then redrawn.
    Base::OnHScrolled(delta);
    Invalidate();
}

void CPopupListBox::OnVScrolled(int delta)
{
    Base::OnVScrolled(delta);
    Invalidate();
}

void CPopupListBox::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    // The whole client area is filled here, since WM_ERASEBKGND is swallowed.
    FillSolid(dc, client, ::GetSysColor(COLOR_WINDOW));
    ::SetBkMode(dc, TRANSPARENT);
    const int count = static_cast<int>(m_items.size());
    // Drawing stops at the last item or at the client bottom.
    for (int index = m_vAxis.position / m_itemHeight, top = 0; index < count && top < client.bottom;
         ++index, top += m_itemHeight) {
        if (index == m_current) {
            const RECT row = {0, top, client.right, top + m_itemHeight};
            FillSolid(dc, row, ::GetSysColor(COLOR_HIGHLIGHT));
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        }
        const CString& text = m_items[static_cast<size_t>(index)];
        ::TextOutW(dc, 4, top + 4, text.GetString(), text.GetLength());
    }
    ::SelectObject(dc, oldFont);
}

LRESULT CPopupListBox::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

LRESULT CPopupListBox::OnSize(UINT, WPARAM, LPARAM, BOOL& handled)
{
    Invalidate();
    // FALSE lets WM_SIZE go on to the chained base map.
    handled = FALSE;
    return 0;
}

void CPopupListBox::SetCurrentFromPoint(LPARAM lParam)
{
    // A point outside the rows sets -1, so no row is highlighted.
    m_current = HitTest(PointOf(lParam));
    Invalidate();
}

LRESULT CPopupListBox::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    SetCurrentFromPoint(lParam);
    return 0;
}

LRESULT CPopupListBox::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    SetCurrentFromPoint(lParam);
    // Capture makes the release arrive here, even outside the list.
    SetCapture();
    return 0;
}

LRESULT CPopupListBox::OnButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Raised even when the current index is -1.
    RaiseEvent(OnSelect);
    return 0;
}
