// How the player strip paints: background, separators, the time bar with
// its played part, waveform overlay, marker, digit times and the name.
#include "BottomView.h"

#include "Path.h"
#include "Text.h"
#include "ViewDrawing.h"
#include "Waveform.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <algorithm>
#include <cstdint>

namespace {

// Number of waveform points asked for in each request.
const int WAVEFORM_POINTS = 3000;
// Constant opacity out of 255 applied to the whole overlay.
const BYTE WAVEFORM_ALPHA = 80;
const COLORREF NAME_COLOUR = RGB(241, 239, 239);
// The total time starts this far left of the bar's right end, and the name stops there.
const int TOTAL_TIME_OFFSET = 42;

SkinImagePtr Skin(int index) { return GetSkinImage(static_cast<unsigned int>(index)); }
int WidthOf(int index) { return Skin(index) ? Skin(index)->GetWidth() : 0; }
int HeightOf(int index) { return Skin(index) ? Skin(index)->GetHeight() : 0; }

// The first `columns` columns of the image at (x, y), at its own height.
void DrawColumns(HDC dc, int index, int x, int y, int columns)
{
    SkinImagePtr image = Skin(index);
    // Draws no more columns than the image has.
    if (image && columns > 0) image->BitBlt(dc, x, y, std::min(columns, image->GetWidth()), image->GetHeight());
}

// The image stretched over [from, to) at its own height.
void Stretch(HDC dc, int index, int from, int to, int y)
{
    SkinImagePtr image = Skin(index);
    if (!image || image->GetWidth() <= 0 || to <= from) return;
    image->StretchBlt(dc, from, y, to - from, image->GetHeight(), image->GetWidth(), image->GetHeight());
}

// Fills one channel's part of the overlay: column i gets white pixels
// between its mapped minimum and maximum, counted up from the part's bottom row.
void RenderChannel(const zel::CImage& image, const signed char* minimum, const signed char* maximum, int columns,
                   int64_t points, int k, int bottomRow)
{
    auto* top = static_cast<unsigned char*>(image.GetBits());
    const int pitch = image.GetPitch();
    for (int i = 0; i < columns; ++i) {
        int low = 0;
        int high = 0;
        if (points < columns) {
            // With fewer points than columns, each column shows the point at its proportional
            // place, repeating points as needed.
            const int64_t p = i * points / columns;
            low = minimum[p];
            high = maximum[p];
        } else {
            low = 127;
            high = -128;
            // Otherwise each column takes the extremes of its span: 3000 points over 600 columns
            // gives 5 points per column.
            for (int64_t p = i * points / columns; p < (i + 1) * points / columns; ++p) {
                low = std::min<int>(low, minimum[p]);
                high = std::max<int>(high, maximum[p]);
            }
        }
        // Values map to rows 0 to about 2k: with k 19, -128 gives row 0 and 127 gives 37; rows
        // count upward, so the pixel row is bottomRow - r.
        for (int r = low * k / 128 + k; r <= high * k / 128 + k; ++r)
            reinterpret_cast<uint32_t*>(top + static_cast<ptrdiff_t>(bottomRow - r) * pitch)[i] = 0xFFFFFFFFu;
    }
}

} // namespace

CString CBottomView::FormatTime(int seconds)
{
    CString text;
    // Minutes are not wrapped: 125 gives "02:05" and 6000 gives "100:00".
    text.Format(L"%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

int CBottomView::MarkerSeconds(int x, int left, int right, double duration)
{
    const double width = right - left;
    // Clamped to [0, duration] and truncated: with left 248, right 752, x 374 and 120 seconds it
    // gives 30.
    return static_cast<int>(std::min(std::max((x - left) / width * duration, 0.0), duration));
}

void CBottomView::ClearWaveform()
{
    // The next paint that has a waveform renders the overlay again.
    m_waveImage.reset();
    Invalidate();
}

void CBottomView::DrawWaveform(HDC dc, int left, int top, int right, int bottom, double displaySeconds,
                               const CWaveform& waveform)
{
    const int w = std::max(right - left, 0);
    const int h = std::max(bottom - top, 0);
    // The overlay is cached and rendered again only when its size changed or it was dropped.
    if (!m_waveImage || m_waveImage->GetWidth() != w || m_waveImage->GetHeight() != h) {
        m_waveImage.reset();
        if (w == 0 || h == 0) return;
        auto image = std::make_unique<zel::CImage>();
        if (!image->Create(w, h, 32)) return;
        auto* first = static_cast<unsigned char*>(image->GetBits());
        // Zero bytes give fully transparent pixels where nothing is drawn.
        for (int y = 0; y < h; ++y) std::fill_n(first + static_cast<ptrdiff_t>(y) * image->GetPitch(), w * 4, 0);
        m_waveImage = std::move(image);

        // Stereo only when both second-channel arrays exist; otherwise only the first channel is
        // drawn.
        const bool stereo = waveform.channels == 2 && waveform.minimum[1] && waveform.maximum[1];
        // Each channel's half height: with h 40, mono gets k 19 and stereo gets k 9.
        const int k = stereo ? h / 4 - 1 : h / 2 - 1;
        // No points, or no room for a row: the overlay stays empty.
        if (displaySeconds > 0 && waveform.points > 0 && waveform.minimum[0] && waveform.maximum[0] && k >= 0) {
            int columns = w;
            int64_t points = waveform.points;
            // A shorter display spreads only the points it covers over all columns; a longer
            // display squeezes the waveform into fewer columns, so 60 seconds in a 120-second
            // display on 500 columns takes 250 columns.
            if (displaySeconds < waveform.duration)
                points = static_cast<int64_t>(displaySeconds / waveform.duration * waveform.points);
            else
                columns = static_cast<int>(w * waveform.duration / displaySeconds);
            RenderChannel(*m_waveImage, waveform.minimum[0].get(), waveform.maximum[0].get(), columns, points, k,
                          stereo ? h - h / 2 - 1 : h - 1);
            if (stereo)
                RenderChannel(*m_waveImage, waveform.minimum[1].get(), waveform.maximum[1].get(), columns, points, k,
                              h - 1);
        }
    }
    zel::CImageDC source(*m_waveImage);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, WAVEFORM_ALPHA, AC_SRC_ALPHA};
    ::AlphaBlend(dc, left, top, w, h, source, 0, 0, w, h, blend);
}

void CBottomView::RequestWaveform(const CString& path, WaveformPtr& found)
{
    // A new path drops the overlay so it cannot show the previous file.
    if (path != m_wavePath) m_waveImage.reset();
    m_wavePath = path;
    if (path.IsEmpty()) {
        m_waveImage.reset();
        return;
    }
    CWaveformFactory& factory = m_services.GetWaveformFactory();
    factory.SetSelectedPath(path);
    found = m_services.GetWaveformList().Find(path);
    // A path is requested only once while a request is pending, so repeated paints queue no
    // duplicates.
    if (!found && !factory.IsRequested(path))
        factory.Request(path, m_services.GetWaveformDrawType() == 0, WAVEFORM_POINTS, 0);
}

void CBottomView::DrawDigits(HDC dc, const CString& text, int& x, int y) const
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        // Digits use skin images 171 to 180 and the colon uses 181; any other character is
        // skipped.
        const int index = c >= L'0' && c <= L'9' ? 171 + (c - L'0') : c == L':' ? 181 : -1;
        if (index == -1) continue;
        SkinImagePtr digit = Skin(index);
        if (!digit) continue;
        // SRCPAINT ORs the digit onto what is already drawn beneath it.
        digit->BitBlt(dc, x, y, digit->GetWidth(), digit->GetHeight(), SRCPAINT);
        // x is passed back so the caller knows where the digits end.
        x += digit->GetWidth() + 1;
    }
}

void CBottomView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    const int w = client.right;

    const int skin = m_slim ? 23 : 20;
    TileSkinImage(dc, Skin(skin), 0, w, 0);
    DrawSkinImage(dc, Skin(skin + 1), 0, 0);
    DrawSkinImage(dc, Skin(skin + 2), w - WidthOf(skin + 2), 0);

    // Falls back to 290 when there is no tree window.
    int separator = 290;
    if (HWND tree = m_services.GetTreeWindow()) {
        RECT rect = {};
        ::GetWindowRect(tree, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        separator = rect.right + 1;
    }
    RECT button = {};
    m_buttons[FOLDER_PROPERTY]->GetWindowRect(&button);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
    // The separator is drawn only where it clears the folder buttons.
    if (button.right < separator) DrawSkinImage(dc, Skin(26), separator, 0);
    m_buttons[DELETE_FILE]->GetWindowRect(&button);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
    DrawSkinImage(dc, Skin(27), button.right + 4, 1);

    RECT slider = {};
    m_slider->GetWindowRect(&slider);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&slider), 2);
    DrawSkinImage(dc, Skin(98), slider.left - WidthOf(98), slider.top);
    DrawSkinImage(dc, Skin(99), slider.right, slider.top);

    const RECT bar = GetSeekBarRect();
    const int L = bar.left, T = bar.top, R = bar.right;
    // The bar is drawn only when its two end images leave room for the stretched middle.
    if (L + WidthOf(86) < R - WidthOf(87)) {
        DrawSkinImage(dc, Skin(86), L, T);
        Stretch(dc, 85, L + WidthOf(86), R - WidthOf(87), T);
        DrawSkinImage(dc, Skin(87), R - WidthOf(87), T);
    }

    const CString currentPath = m_services.GetCurrentPath();
    WaveformPtr waveform;
    // The path is lowercased so the lookup and the cache match regardless of case.
    RequestWaveform(zel::LowerCase(currentPath), waveform);

    const double D = m_services.GetCurrentDuration();
    const double P = m_services.GetCurrentPosition();
    int nameLeft = L;
    int nameRight = R;
    if (D > 0) {
        const int Wb = R - L;
        // The played width: a 504-pixel bar at 30 of 120 seconds gives 126.
        const int p = static_cast<int>(Wb * P / D);
        DrawColumns(dc, 88, L, T, std::min(p, WidthOf(88)));
        const int a = R - WidthOf(90) - L;
        // Columns of the right end image appear only once the played part reaches it.
        if (a < p) DrawColumns(dc, 90, R - WidthOf(90), T, p - a);
        const int m = std::min(a, p);
        // The middle fill runs from the end of the left end image to the played width, stopping
        // where the right end image starts.
        if (WidthOf(88) < m) Stretch(dc, 89, L + WidthOf(88), L + m, T);
        // The waveform is inset from the bar's frame.
        if (waveform) DrawWaveform(dc, L + 2, T + 5, R - 2, T + HeightOf(85) - 9, D, *waveform);

        bool marker = false;
        int markerX = 0;
        if (m_mouseMode == MODE_SEEK) {
            marker = true;
            // While dragging, the marker sits at the played position.
            markerX = L + p;
        } else if (m_hover) {
            POINT cursor = {};
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            marker = true;
            // While hovering, the marker follows the cursor, clamped inside the bar.
            markerX = std::min(std::max(static_cast<int>(cursor.x), L), R - 1);
        }
        if (marker) {
            SkinImagePtr mask = Skin(92);
            SkinImagePtr picture = Skin(91);
            // The mask clears the marker's shape with AND before the picture is ORed in, so pixels
            // outside the shape keep the bar showing.
            if (mask) mask->BitBlt(dc, markerX - mask->GetWidth() / 2, T, mask->GetWidth(), mask->GetHeight(), SRCAND);
            if (picture)
                picture->BitBlt(dc, markerX - picture->GetWidth() / 2, T, picture->GetWidth(), picture->GetHeight(),
                                SRCPAINT);
        }

        // Rounds only at the end, so elapsed and total agree: at 59.6 of 59.6 seconds both show 60
        // rather than 59 and 60.
        const int elapsed = P == D ? static_cast<int>(P + 0.5) : static_cast<int>(P);
        const int digitsY = T + (HeightOf(85) - HeightOf(171)) / 2;
        int x = L + 8;
        DrawDigits(dc, FormatTime(elapsed), x, digitsY);
        // The name starts right after the elapsed digits.
        nameLeft = x;
        int totalX = R - TOTAL_TIME_OFFSET;
        DrawDigits(dc, FormatTime(static_cast<int>(D + 0.5)), totalX, digitsY);
        nameRight = R - TOTAL_TIME_OFFSET;

        if (marker && Wb > 0) {
            const CString text = FormatTime(MarkerSeconds(markerX, L, R, D));
            const HGDIOBJ oldFont = ::SelectObject(dc, m_timeFont);
            ::SetTextColor(dc, RGB(255, 255, 255));
            ::SetBkMode(dc, TRANSPARENT);
            ::TextOutW(dc, markerX + 8, T + 2, text.GetString(), text.GetLength());
            ::SelectObject(dc, oldFont);
        }
    }

    const CString name = zel::ExtractFileName(currentPath);
    if (!name.IsEmpty()) {
        const HGDIOBJ oldFont = ::SelectObject(dc, m_nameFont);
        ::SetTextColor(dc, NAME_COLOUR);
        ::SetBkMode(dc, TRANSPARENT);
        // Without a duration the name is centred across the whole bar.
        RECT rect = {nameLeft, T, nameRight, bar.bottom};
        DRAWTEXTPARAMS params = {};
        params.cbSize = sizeof(params);
        params.iTabLength = 1;
        params.iLeftMargin = 4;
        params.iRightMargin = 4;
        ::DrawTextExW(dc, const_cast<wchar_t*>(name.GetString()), name.GetLength(), &rect,
                      DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_TABSTOP, &params);
        ::SelectObject(dc, oldFont);
    }
}
