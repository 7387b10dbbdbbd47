/*
 * The header strip is drawn into a back buffer, and its mouse input is handled. Invalidate marks
 * the buffer dirty, and OnPaint repaints it only then before copying it to the window. A press
 * starts either the folder-pane resize drag or a press on the hide button. A 100 ms timer polls
 * whether the cursor is still over the button, and a release on the still-hot button raises
 * OnClose. Releasing or losing the capture ends the press.
 */
#include "TreeHeaderView.h"

#include "TextTable.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

namespace {

const UINT_PTR HOVER_TIMER = 1;
// The hover is polled rather than tracked, and the timer stops once the cursor leaves the client
// area.
const UINT HOVER_CHECK_MS = 100;
const COLORREF CAPTION_SHADOW = RGB(151, 65, 25);
const COLORREF BOTTOM_LINE = RGB(210, 210, 191);

// A missing skin image counts as zero pixels wide.
int WidthOf(const SkinImagePtr& image) { return image ? image->GetWidth() : 0; }

} // namespace

CTreeHeaderView::CTreeHeaderView(IViewServices& services) : m_services(services), m_font(CreateIconTitleFont(true)) {}

CTreeHeaderView::~CTreeHeaderView()
{
    // The window goes before the bitmap and the font it paints with are freed.
    if (IsWindow()) DestroyWindow();
    m_bitmap.reset();
    ::DeleteObject(m_font);
}

RECT CTreeHeaderView::GetHideButtonRect() const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    return {client.right - WidthOf(GetSkinImage(51)), 0, client.right, client.bottom};
}

void CTreeHeaderView::UpdateHot(POINT point)
{
    const RECT button = GetHideButtonRect();
    const bool hot = m_buttonShown && ::PtInRect(&button, point);
    // It repaints only when the hot state flips, so the 100 ms poll does not redraw every tick.
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
    }
}

void CTreeHeaderView::Invalidate()
{
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTreeHeaderView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);

    // Tiled from the right, so the strip's end always shows a whole tile.
    const SkinImagePtr background = GetSkinImage(34);
    const int tile = WidthOf(background);
    // Tiles are laid from the right edge leftward. With a client width of 100 and 30-pixel tiles,
    // they land at x = 70, 40, 10 and -20, so only the leftmost one is clipped.
    for (int s = 0; tile > 0 && s < client.right; s += tile) DrawSkinImage(dc, background, client.right - tile - s, 0);

    // Image 51 shows the button at rest, 53 shows it hot, and 52 shows it hot while it is being
    // pressed.
    const SkinImagePtr button = GetSkinImage(m_hot ? (m_mouseMode == MODE_BUTTON ? 52 : 53) : 51);
    if (m_buttonShown) DrawSkinImage(dc, button, client.right - WidthOf(button), 0);

    RECT caption = client;
    // The caption stops before the button so the text never runs under it.
    if (m_buttonShown) caption.right -= WidthOf(button);
    const CString text = texts[1][4];
    ::SetBkMode(dc, TRANSPARENT);
    // The caption is drawn twice: first a dark copy shifted 1 pixel right and down, then the white
    // text over it.
    RECT shadow = caption;
    ::OffsetRect(&shadow, 1, 1);
    ::SetTextColor(dc, CAPTION_SHADOW);
    DrawCellText(dc, text, shadow, 0);
    ::SetTextColor(dc, RGB(255, 255, 255));
    DrawCellText(dc, text, caption, 0);

    const SkinImagePtr separator = GetSkinImage(36);
    // The separator, the bottom line and image 37 are drawn last, so they lie over the tiles and
    // the caption.
    DrawSkinImage(dc, separator, client.right - WidthOf(separator), 0);
    FillSolid(dc, {0, client.bottom - 1, client.right, client.bottom}, BOTTOM_LINE);
    DrawSkinImage(dc, GetSkinImage(37), 0, 0);
    ::SelectObject(dc, oldFont);
}

LRESULT CTreeHeaderView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // A resize repaints at once and forces a synchronous redraw, so the window never shows a
    // buffer of the old size. The dirty flag is cleared because the paint has already happened.
    m_dirty = false;
    Paint();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return 0;
}

LRESULT CTreeHeaderView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // The buffer is rebuilt only when it is marked dirty or does not exist yet. Otherwise the last
    // picture is copied again.
    if (m_dirty || !m_bitmap) {
        m_dirty = false;
        Paint();
    }
    CopyBackBuffer(m_hWnd, wParam, *m_bitmap);
    return 0;
}

LRESULT CTreeHeaderView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Only the cursor over this window is set here; child windows are left to the default.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    SetRightSplitterCursor(m_hWnd, m_services);
    return TRUE;
}

LRESULT CTreeHeaderView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam != HOVER_TIMER) {
        bHandled = FALSE;
        return 0;
    }
    POINT cursor = {};
    // Once the cursor is outside, the polling stops and the button loses its hot look.
    if (!CursorInClient(m_hWnd, cursor)) {
        KillTimer(HOVER_TIMER);
        m_hot = false;
        Invalidate();
        return 0;
    }
    UpdateHot(cursor);
    return 0;
}

LRESULT CTreeHeaderView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    RECT client = {};
    GetClientRect(&client);
    // Each move inside the strip rearms the timer, so polling runs only while the cursor has been
    // inside recently.
    if (::PtInRect(&client, point)) SetTimer(HOVER_TIMER, HOVER_CHECK_MS);
    UpdateHot(point);
    // During a resize drag, each move resizes the pane relative to the press point and the tree
    // width at the press.
    if (m_mouseMode == MODE_TREE_RESIZE) DragTreePane(m_services, m_pressPoint, m_startTreeWidth);
    return 0;
}

LRESULT CTreeHeaderView::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    // The capture is released and taken again so that each press starts a fresh capture.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    m_mouseMode = MODE_NONE;
    const RECT button = GetHideButtonRect();
    // The splitter zone is checked before the button, so where they overlap a press resizes the
    // pane.
    if (InRightSplitter(m_hWnd, m_services, point.x)) {
        m_mouseMode = MODE_TREE_RESIZE;
        StartTreePaneDrag(m_services, m_pressPoint, m_startTreeWidth);
    } else if (m_buttonShown && ::PtInRect(&button, point)) {
        m_mouseMode = MODE_BUTTON;
    }
    Invalidate();
    return 0;
}

LRESULT CTreeHeaderView::OnButtonUp(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Close fires only if the press began on the button and the cursor is still over it at
    // release. Dragging off the button before releasing cancels the click.
    if (mode == MODE_BUTTON && m_hot) RaiseEvent(OnClose);
    Invalidate();
    bHandled = FALSE; // the default procedure sees the release too
    return 0;
}

LRESULT CTreeHeaderView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Any loss of capture ends a drag or a press, so no mouse mode outlives it.
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}
