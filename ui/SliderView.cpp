/*
 * Paints a horizontal slider from five skin images into a back buffer and turns mouse input into a
 * value from 0 to 1, stored as the services' volume. The track is centred in the client area and
 * is as wide as its skin image. The thumb's centre sits at volume × width along the track. A press
 * on the thumb drags it and keeps the grab offset, while a press elsewhere jumps the value to the
 * cursor. m_mode, m_press and m_thumbXAtPress carry that choice from the press through the moves
 * to the release.
 */
#include "SliderView.h"

#include "SkinImages.h"
#include "BufferedPaint.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

namespace {

const unsigned int BACKGROUND = 93;
const unsigned int TRACK = 94;
const unsigned int FILLED_TRACK = 95;
const unsigned int THUMB = 96;
const unsigned int PRESSED_THUMB = 97;

int WidthOf(unsigned int index)
{
    SkinImagePtr image = GetSkinImage(index);
    return image ? image->GetWidth() : 0;
}

} // namespace

CSliderView::CSliderView(IStripServices& services) : m_services(services) {}

CSliderView::~CSliderView()
{
    if (IsWindow()) DestroyWindow();
}

void CSliderView::Invalidate()
{
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CSliderView::TrackWidth()
{
    // Set on the first call and kept for the whole run, even when it is 0.
    static const int width = WidthOf(TRACK);
    return width;
}

int CSliderView::TrackLeft() const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    // Example: a client width of 200 and a track width of 150 give a left edge of 25.
    return (client.right - TrackWidth()) / 2;
}

int CSliderView::ThumbX() const
{
    // Example: left 25, width 150 and volume 0.4 give x = 25 + 60 = 85, the thumb's centre.
    return TrackLeft() + static_cast<int>(m_services.GetVolume() * TrackWidth());
}

void CSliderView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    const int left = TrackLeft();
    DrawSkinImage(dc, GetSkinImage(BACKGROUND), 0, 0);
    DrawSkinImage(dc, GetSkinImage(TRACK), left, 0);
    const int filled = static_cast<int>(m_services.GetVolume() * TrackWidth());
    SkinImagePtr fill = GetSkinImage(FILLED_TRACK);
    if (fill && filled > 0) fill->BitBlt(dc, left, 0, filled, client.bottom);
    // The pressed thumb shows in both drag modes, including a press on the bare track.
    SkinImagePtr thumb = GetSkinImage(m_mode != MODE_IDLE ? PRESSED_THUMB : THUMB);
    if (thumb) DrawSkinImage(dc, thumb, ThumbX() - thumb->GetWidth() / 2, 0);
}

void CSliderView::SetValue(double value)
{
    // Clamps so that a drag past either end stops at the limit: -0.2 gives 0 and 1.3 gives 1.
    m_services.SetVolume(value < 0 ? 0 : value > 1 ? 1 : value);
    Invalidate();
}

LRESULT CSliderView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

LRESULT CSliderView::OnSize(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (IsWindow()) {
        // Paint rebuilds the buffer right here, so it is no longer dirty.
        m_dirty = false;
        Paint();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else {
        m_dirty = true;
    }
    // Left unhandled so that default processing of WM_SIZE still runs.
    handled = FALSE;
    return 0;
}

LRESULT CSliderView::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // A track of width 0 (its skin missing) has no positions to choose from.
    if (TrackWidth() <= 0) return 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    // Set after the capture calls, because releasing capture sends WM_CAPTURECHANGED to
    // OnCaptureChanged, which resets the mode.
    m_mode = MODE_IDLE;
    m_press = PointOf(lParam);
    m_thumbXAtPress = ThumbX();
    // Half the thumb width, rounded up. A width of 11 gives 6, so a press within 6 pixels of the
    // centre grabs the thumb.
    const int halfWidth = (WidthOf(THUMB) + 1) / 2;
    if (m_press.x >= m_thumbXAtPress - halfWidth && m_press.x <= m_thumbXAtPress + halfWidth) {
        m_mode = MODE_THUMB;
        Invalidate();
    } else {
        m_mode = MODE_TRACK;
        // Jumps the value to the press. With left 25 and width 150, a press at x 100 sets (100 -
        // 25) / 150 = 0.5.
        SetValue(static_cast<double>(m_press.x - TrackLeft()) / TrackWidth());
    }
    return 0;
}

LRESULT CSliderView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (TrackWidth() <= 0) return 0;
    const int x = PointOf(lParam).x;
    // A thumb drag keeps the grab offset. Pressed at 88 with the thumb at 85, a move to 98 places
    // the thumb at 95, so the value becomes (95 - 25) / 150.
    if (m_mode == MODE_THUMB)
        SetValue(static_cast<double>(m_thumbXAtPress + x - m_press.x - TrackLeft()) / TrackWidth());
    else if (m_mode == MODE_TRACK)
        SetValue(static_cast<double>(x - TrackLeft()) / TrackWidth());
    return 0;
}

LRESULT CSliderView::OnButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    m_mode = MODE_IDLE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate();
    return 0;
}

LRESULT CSliderView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Covers capture lost to another window as well as the release in OnButtonUp, so no drag
    // outlives the capture.
    m_mode = MODE_IDLE;
    Invalidate();
    return 0;
}
