/*
 * Draws a button from skin images and tracks hover, press and enabled state to choose which image
 * shows. Mouse moves set m_hot and start a polling timer that clears it once the cursor leaves. A
 * left press captures the mouse and sets m_pressed; the release raises OnClick only if the cursor
 * is still over the button. CurrentImage turns these flags into the skin index that OnPaint draws.
 */
#include "ToolButton.h"

#include "BufferedPaint.h"
#include "SkinImages.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

namespace {

const UINT_PTR HOVER_TIMER = 1;
const UINT HOVER_MS = 60;

int OrNormal(int image, int normal) { return image == -1 ? normal : image; }

} // namespace

CToolButton::~CToolButton()
{
    if (IsWindow()) DestroyWindow();
}

// The setters may run before Create, as they do when CTopView configures its buttons in its
// constructor.
void CToolButton::InvalidateIfCreated()
{
    if (IsWindow()) Invalidate();
}

void CToolButton::SetImage(int index)
{
    m_image = index;
    InvalidateIfCreated();
}

void CToolButton::SetPressedImage(int index)
{
    m_pressedImage = index;
    InvalidateIfCreated();
}

void CToolButton::SetHotImage(int index)
{
    m_hotImage = index;
    InvalidateIfCreated();
}

int CToolButton::CurrentImage() const
{
    // Checks run in order: disabled first, then checked or pressed with the cursor over the
    // button, then pressed with the cursor away, which shows the normal image. Any look left at -1
    // falls back to m_image.
    if (IsWindow() && !IsWindowEnabled()) return OrNormal(m_disabledImage, m_image);
    if (m_checked || (m_pressed && m_hot)) return OrNormal(m_pressedImage, m_image);
    if (m_pressed) return m_image;
    if (m_hot) return OrNormal(m_hotImage, m_image);
    return m_image;
}

void CToolButton::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

LRESULT CToolButton::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PAINTSTRUCT paint = {};
    // When the message carries a device context, paints into it and skips BeginPaint and EndPaint.
    HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : ::BeginPaint(m_hWnd, &paint);
    // An index of -1 becomes a value above 181 and yields no image, so the button face colour
    // fills the client area instead.
    SkinImagePtr image = GetSkinImage(static_cast<unsigned int>(CurrentImage()));
    if (image && image->GetWidth() > 0) {
        DrawSkinImage(dc, image, 0, 0);
    } else {
        RECT client = {};
        GetClientRect(&client);
        FillSolid(dc, client, ::GetSysColor(COLOR_BTNFACE));
    }
    if (!wParam) ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CToolButton::OnEnable(UINT, WPARAM, LPARAM, BOOL&)
{
    Invalidate();
    return 0;
}

LRESULT CToolButton::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    RedrawNow();
    return 0;
}

LRESULT CToolButton::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    RECT client = {};
    GetClientRect(&client);
    const bool hot = ::PtInRect(&client, point) != FALSE;
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
    }
    // Restarted on every move inside the button. No move arrives once the cursor has left, so
    // OnTimer checks every 60 ms.
    if (hot) SetTimer(HOVER_TIMER, HOVER_MS);
    return 0;
}

LRESULT CToolButton::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != HOVER_TIMER) {
        handled = FALSE;
        return 0;
    }
    if (CursorInWindowRect(m_hWnd)) return 0;
    if (m_hot) {
        m_hot = false;
        Invalidate();
    }
    KillTimer(HOVER_TIMER);
    return 0;
}

LRESULT CToolButton::OnButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    // The button counts as pressed only if capture was actually taken, so a refused capture leaves
    // no stuck press.
    m_pressed = 0;
    m_hot = true;
    if (::GetCapture() == m_hWnd) {
        m_pressed = 1;
        RedrawNow();
    }
    return 0;
}

LRESULT CToolButton::OnButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    // Read before ReleaseCapture, whose WM_CAPTURECHANGED runs OnCaptureChanged and clears
    // m_pressed.
    const int wasPressed = m_pressed;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_pressed = 0;
    if (wasPressed == 1) {
        // Repaints the released look before the click handler runs.
        RedrawNow();
        if (CursorInWindowRect(m_hWnd)) RaiseEvent(OnClick, this);
    }
    return 0;
}

LRESULT CToolButton::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    m_pressed = 0;
    Invalidate();
    return 0;
}
