/*
 * Paints the column title strip into a back buffer and turns mouse input into column resizing,
 * folder pane dragging, title clicks and show-tree button clicks. Invalidate marks the buffer
 * dirty so that the next WM_PAINT renders it before copying, while Redraw paints it at once. A
 * press chooses one mouse mode in priority order: splitter zone, column border, button, title.
 * Mouse moves then act on that mode, and a release or a loss of capture ends it. A hover timer
 * clears the button's hot state once the cursor has left.
 */
#include "ListHeaderView.h"

#include "BufferedPaint.h"
#include "ListView.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

namespace {

const UINT_PTR HOVER_TIMER = 1;
// The grab zone reaches 5 pixels on each side of a column's right edge, 11 pixels wide in all.
const int BORDER_ZONE = 5;
const COLORREF TITLE_SHADOW = RGB(151, 65, 25);
const COLORREF BOTTOM_LINE = RGB(210, 210, 191);

} // namespace

CListHeaderView::CListHeaderView(IViewServices& services)
    : m_services(services), m_columns(std::make_shared<CListColumns>()), m_font(CreateIconTitleFont(true))
{
}

CListHeaderView::~CListHeaderView()
{
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_font);
}

int CListHeaderView::GetHeight()
{
    SkinImagePtr background = GetSkinImage(34);
    return (background ? background->GetHeight() : 0) + 1;
}

// When the list is scrolled 120 pixels to the right, the first column starts at x = -120.
int CListHeaderView::OriginX() const { return m_listView ? -m_listView->m_hAxis.position : 0; }

ListColumnPtr CListHeaderView::ColumnAt(int x) const
{
    int left = OriginX();
    for (const ListColumnPtr& column : m_columns->columns) {
        if (!column->visible) continue;
        // With visible widths 100 and 80 at origin 0, x = 100 falls in the second column and x =
        // 180 falls in none.
        if (x >= left && x < left + column->width) return column;
        left += column->width;
    }
    return ListColumnPtr();
}

ListColumnPtr CListHeaderView::ColumnBorderAt(int x) const
{
    int right = OriginX();
    for (const ListColumnPtr& column : m_columns->columns) {
        if (!column->visible) continue;
        right += column->width;
        // The zones overlap into the next column's title, and the first match wins. With widths
        // 100 and 80, x = 97 lies in 95..105 and returns the first column.
        if (right - BORDER_ZONE <= x && x <= right + BORDER_ZONE) return column;
    }
    return ListColumnPtr();
}

RECT CListHeaderView::ButtonRect() const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    SkinImagePtr button = GetSkinImage(54);
    const int x0 = OriginX();
    // The button scrolls with the first column and fills the full client height. It has zero width
    // when its skin image is missing.
    return {x0, 0, x0 + (button ? button->GetWidth() : 0), client.bottom};
}

bool CListHeaderView::InButton(POINT point) const
{
    const RECT button = ButtonRect();
    return m_showTreeButton && ::PtInRect(&button, point);
}

void CListHeaderView::UpdateHot(POINT point)
{
    const bool hot = InButton(point);
    // Repaints only when the hot state flips, so moves inside the button cost nothing.
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
    }
}

void CListHeaderView::Invalidate()
{
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CListHeaderView::Redraw()
{
    RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); });
}

void CListHeaderView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;

    SkinImagePtr background = GetSkinImage(34);
    SkinImagePtr pressedBackground = GetSkinImage(35);
    SkinImagePtr separator = GetSkinImage(36);
    // The button uses image 55 while it is pressed and hot, 56 while it is only hovered, and 54
    // otherwise.
    SkinImagePtr button = GetSkinImage(m_hot ? (m_mouseMode == MODE_BUTTON ? 55 : 56) : 54);
    SkinImagePtr corner = GetSkinImage(38);
    const int buttonWidth = button ? button->GetWidth() : 0;
    const int markWidth = GetSkinImage(47) ? GetSkinImage(47)->GetWidth() : 0;

    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    const int x0 = OriginX();
    int x = x0;
    int visibleIndex = 0;
    for (const ListColumnPtr& column : m_columns->columns) {
        if (!column->visible) continue;
        const bool pressed = m_mouseMode == MODE_TITLE && column == m_pressedColumn;
        TileSkinImage(dc, pressed ? pressedBackground : background, x, x + column->width, 0);
        // The button covers only the first visible column, and that column's title then starts
        // after it.
        const bool buttonDrawn = visibleIndex == 0 && m_showTreeButton;
        if (buttonDrawn) DrawSkinImage(dc, button, x, 0);
        const bool sorted = column->type == m_columns->sortColumn;
        if (sorted) {
            const unsigned int markIndex =
                pressed ? (m_columns->sortOrder == 0 ? 48 : 50) : (m_columns->sortOrder == 0 ? 47 : 49);
            SkinImagePtr mark = GetSkinImage(markIndex);
            // The sort mark sits 9 pixels in from the column's right edge and is centred
            // vertically.
            if (mark)
                DrawSkinImage(dc, mark, x + column->width - mark->GetWidth() - 9,
                              (client.bottom - mark->GetHeight()) / 2);
        }
        RECT title = {x, 0, x + column->width, client.bottom};
        if (buttonDrawn) title.left += buttonWidth;
        // The title is shortened by the mark's width + 9, so the text stops before the mark.
        if (sorted) title.right -= markWidth + 9;
        if (pressed) title.top += 2;
        // The shadow copy is drawn 1 pixel lower first, and the white text is drawn over it.
        RECT shadow = title;
        ::OffsetRect(&shadow, 0, 1);
        ::SetTextColor(dc, TITLE_SHADOW);
        DrawCellText(dc, column->title, shadow, column->alignment);
        ::SetTextColor(dc, RGB(255, 255, 255));
        DrawCellText(dc, column->title, title, column->alignment);
        x += column->width;
        ++visibleIndex;
    }
    ::SelectObject(dc, oldFont);
    // The space to the right of the last column gets the plain background.
    TileSkinImage(dc, background, x, client.right, 0);
    FillSolid(dc, {0, client.bottom - 1, client.right, client.bottom}, BOTTOM_LINE);
    // Separators are drawn in a second pass because each column's background tile would cover a
    // separator drawn at its left edge.
    x = x0;
    for (const ListColumnPtr& column : m_columns->columns) {
        if (!column->visible) continue;
        x += column->width;
        DrawSkinImage(dc, separator, x, 0);
    }
    if (corner) DrawSkinImage(dc, corner, client.right - corner->GetWidth(), 0);
}

LRESULT CListHeaderView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    Redraw();
    return 0;
}

LRESULT CListHeaderView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // A clean, existing buffer is copied as it is, without painting again.
    if (m_dirty || !m_bitmap) {
        m_dirty = false;
        Paint();
    }
    CopyBackBuffer(m_hWnd, wParam, *m_bitmap);
    return 0;
}

LRESULT CListHeaderView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The sizing cursor shows over the splitter zone while the pane is shown, or near any column
    // border.
    const bool sizing = (m_services.IsTreePaneShown() && cursor.x <= SPLITTER_ZONE) || ColumnBorderAt(cursor.x);
    ::SetCursor(::LoadCursorW(nullptr, sizing ? IDC_SIZEWE : IDC_ARROW));
    return TRUE;
}

LRESULT CListHeaderView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam != HOVER_TIMER) {
        bHandled = FALSE;
        return 0;
    }
    POINT cursor = {};
    // Without capture, no mouse move arrives once the cursor is outside, so the timer ends the hot
    // state.
    if (!CursorInClient(m_hWnd, cursor)) {
        KillTimer(HOVER_TIMER);
        m_hot = false;
        Invalidate();
        return 0;
    }
    UpdateHot(cursor);
    return 0;
}

LRESULT CListHeaderView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    RECT client = {};
    GetClientRect(&client);
    if (::PtInRect(&client, point)) SetTimer(HOVER_TIMER, 100);
    UpdateHot(point);
    if (m_mouseMode == MODE_COLUMN_RESIZE && m_pressedColumn) {
        const int oldWidth = m_pressedColumn->width;
        // The width follows the drag. For example, a start width of 100, a press at x = 300 and a
        // cursor at x = 340 give 140.
        m_pressedColumn->SetWidth(point.x + m_startColumnWidth - m_pressPoint.x);
        Redraw();
        // The list repaints only when the width really changed.
        if (m_pressedColumn->width != oldWidth && m_listView) m_listView->Invalidate();
    } else if (m_mouseMode == MODE_TREE_RESIZE) {
        DragTreePane(m_services, m_pressPoint, m_startTreeWidth);
    }
    return 0;
}

LRESULT CListHeaderView::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    // Any earlier capture is released first, so its WM_CAPTURECHANGED clears the old mode before
    // this press sets a new one.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    // Keyboard focus goes to the list, because the strip asks for no keys.
    if (m_listView && m_listView->IsWindow()) m_listView->SetFocus();

    const ListColumnPtr title = ColumnAt(point.x);
    const ListColumnPtr border = ColumnBorderAt(point.x);
    m_mouseMode = MODE_NONE;
    m_pressPoint = point;
    m_pressedColumn.reset();
    if (m_services.IsTreePaneShown() && point.x <= SPLITTER_ZONE) {
        m_mouseMode = MODE_TREE_RESIZE;
        StartTreePaneDrag(m_services, m_pressPoint, m_startTreeWidth);
    } else if (border) {
        // The border wins over the title under it; a double-click there does nothing.
        if (message == WM_LBUTTONDOWN) {
            m_mouseMode = MODE_COLUMN_RESIZE;
            m_pressedColumn = border;
            m_startColumnWidth = border->width;
        }
    } else if (InButton(point)) {
        m_mouseMode = MODE_BUTTON;
    } else if (title) {
        m_mouseMode = MODE_TITLE;
        m_pressedColumn = title;
    }
    Invalidate();
    return 0;
}

LRESULT CListHeaderView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    const POINT point = PointOf(lParam);
    // The mode is saved because releasing capture runs OnCaptureChanged, which resets it.
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    RECT client = {};
    GetClientRect(&client);
    // A title click counts only when the button is released inside the strip over the same column,
    // so dragging away cancels it.
    if (mode == MODE_TITLE && ::PtInRect(&client, point) && ColumnAt(point.x) == m_pressedColumn)
        RaiseEvent(OnColumnClick, m_pressedColumn);
    else if (mode == MODE_BUTTON && m_hot)
        RaiseEvent(OnShowTree);
    Invalidate();
    bHandled = FALSE; // the default procedure sees the release too
    return 0;
}

LRESULT CListHeaderView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Losing capture to another window ends any press or drag without a click event.
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}
