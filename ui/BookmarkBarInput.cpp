// The bookmark bar's mouse and keyboard: clicks, item drags with their
// insertion cell and auto-scroll, the right press, and the resize grip.
#include "BookmarkBar.h"

#include "BufferedPaint.h"
#include "ViewInput.h"

#include <algorithm>

namespace {

// Id of the cursor resource that a drag shows; it is loaded from the running program's own module.
const WORD MOVE_CURSOR = 103;
// Within this many pixels of the top or bottom edge a drag scrolls.
const int SCROLL_ZONE = 24;

// Both a right press and a right double click count, because the message map sends both to
// OnButtonDown.
bool IsRightButton(UINT message) { return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK; }

void SetArrowCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

} // namespace

LRESULT CBookmarkBar::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

// Clearing handled lets the message go on down the map to the chained scrolling base, so it also
// sees the new size.
LRESULT CBookmarkBar::OnSize(UINT, WPARAM, LPARAM, BOOL& handled)
{
    Redraw();
    handled = FALSE;
    return 0;
}

LRESULT CBookmarkBar::OnSetCursor(UINT, WPARAM, LPARAM, BOOL&)
{
    // During any mouse mode the cursor is left as it is, so the drag cursor stays. Returning TRUE
    // keeps the default handling from resetting it.
    if (m_mouseMode != MODE_NONE) return TRUE;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    RECT window = {};
    GetWindowRect(&window);
    // WM_SETCURSOR carries no point, so the grip is tested in screen coordinates against the
    // window's top edge.
    const bool grip = m_services.IsBookmarkBarShown() && cursor.y < window.top + GRIP_ROWS;
    ::SetCursor(::LoadCursorW(nullptr, grip ? IDC_SIZENS : IDC_ARROW));
    return TRUE;
}

LRESULT CBookmarkBar::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    // Releasing an old capture sends WM_CAPTURECHANGED, and OnCaptureChanged ends the earlier mode
    // and stops the timer. A second press therefore always starts from a clean state.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    SetFocus();
    const POINT point = PointOf(lParam);
    m_pressPoint = point;
    m_mouseMode = MODE_NONE;
    const BookmarkNodePtr item = HitTest(point);
    m_pressedItem = item;
    // If the capture could not be taken, the mode stays MODE_NONE and the press does nothing.
    if (::GetCapture() != m_hWnd) return 0;
    if (IsRightButton(message)) {
        m_mouseMode = MODE_RIGHT_PRESS;
        Invalidate();
    } else if (m_services.IsBookmarkBarShown() && point.y < GRIP_ROWS) {
        m_mouseMode = MODE_RESIZE;
        ::GetCursorPos(&m_pressPoint);
        m_barHeightAtPress = m_services.GetBookmarkBarHeight();
    } else if (item) {
        m_mouseMode = MODE_PRESS;
        Invalidate();
    }
    return 0;
}

LRESULT CBookmarkBar::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    switch (m_mouseMode) {
    case MODE_PRESS:
        if (!MovedForDrag(m_pressPoint, point, DRAG_DISTANCE)) break;
        m_mouseMode = MODE_DRAG;
        // No cell is marked until the next move works one out.
        m_dropValid = false;
        Invalidate();
        ::SetCursor(::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(MOVE_CURSOR)));
        SetTimer(AUTO_SCROLL_TIMER, AUTO_SCROLL_MS);
        break;
    case MODE_DRAG: {
        RECT client = {};
        GetClientRect(&client);
        // A point left or right of the client area gives no target. Points above or below are left
        // to GetInsertPosition while auto-scroll moves the rows.
        m_dropValid = point.x >= 0 && point.x < client.right && GetInsertPosition(point, m_dropColumn, m_dropRow);
        Invalidate();
        break;
    }
    case MODE_RESIZE: DragBookmarkBarGrip(m_services, m_pressPoint, m_barHeightAtPress, GetMinHeight()); break;
    default: break;
    }
    return 0;
}

LRESULT CBookmarkBar::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Timers other than the auto-scroll timer go on down the message map.
    if (wParam != AUTO_SCROLL_TIMER) {
        handled = FALSE;
        return 0;
    }
    if (m_mouseMode == MODE_DRAG) AutoScroll();
    else KillTimer(AUTO_SCROLL_TIMER);
    return 0;
}

void CBookmarkBar::AutoScroll()
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    RECT client = {};
    GetClientRect(&client);
    const int bottomZone = static_cast<int>(client.bottom) - SCROLL_ZONE;
    int step = 0;
    // The step grows by 16 for every 32 pixels past the inner edge of the zone. At y = 10 it is
    // -(14/32*16+16) = -16; at y = -40, from a captured drag above the bar, it is -(64/32*16+16) =
    // -48. Below the bar, with bottom 200, y = 300 gives 124/32*16+16 = 64.
    if (cursor.y < SCROLL_ZONE) step = -(((SCROLL_ZONE - cursor.y) / 32) * 16 + 16);
    else if (cursor.y > bottomZone) step = ((cursor.y - bottomZone) / 32) * 16 + 16;
    if (step == 0) return;
    const int old = m_vAxis.position;
    m_vAxis.position += step;
    UpdateScrollBars();
    // The position is compared after UpdateScrollBars, so the bar repaints only when it really
    // moved.
    if (m_vAxis.position != old) Invalidate();
}

LRESULT CBookmarkBar::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != VK_ESCAPE || m_mouseMode != MODE_DRAG) {
        handled = FALSE;
        return 0;
    }
    // Losing the capture cancels the drag.
    ::ReleaseCapture();
    return 0;
}

void CBookmarkBar::EndMode()
{
    m_mouseMode = MODE_NONE;
    m_dropHighlight.reset();
    Invalidate();
    SetArrowCursor();
}

LRESULT CBookmarkBar::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The mode is saved and cleared before ReleaseCapture, whose WM_CAPTURECHANGED runs EndMode.
    // The saved copy still says which action to finish.
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Called directly as well, for the case where the bar did not hold the capture.
    EndMode();
    const POINT point = PointOf(lParam);
    const BookmarkNodePtr pressed = m_pressedItem.lock();
    if (mode == MODE_PRESS) {
        // A click counts only when the button is released over the same item it was pressed on.
        if (pressed && HitTest(point) == pressed) RaiseEvent(OnItemClick, pressed);
    } else if (mode == MODE_DRAG && m_dropValid && pressed) {
        const BookmarkNodeVector items = GetItems();
        const int count = static_cast<int>(items.size());
        // When the pressed item is no longer on the bar, from equals count and the move is
        // dropped.
        const int from = static_cast<int>(std::find(items.begin(), items.end(), pressed) - items.begin());
        // Example: with 4 columns, the cell at column 1, row 2 is insertion position 1 + 4*2 = 9.
        const int target = m_dropColumn + GetColumnCount(count) * m_dropRow;
        // Before the item itself or right after it is where it already is.
        if (from < count && target >= 0 && target <= count && target != from && target != from + 1)
            RaiseEvent(OnItemMove, pressed, target);
    } else if (mode == MODE_RIGHT_PRESS) {
        POINT screen = point;
        ClientToScreen(&screen);
        // With a right press on empty space, pressed is null and the menu is asked for no item, at
        // the screen point of the release.
        RaiseEvent(OnContextMenu, pressed, screen);
    }
    return 0;
}

LRESULT CBookmarkBar::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Losing the capture in any way, by Escape, by a button-up or by another window, ends the mode
    // and the auto-scroll.
    EndMode();
    KillTimer(AUTO_SCROLL_TIMER);
    return 0;
}
