/*
 * Helpers for the owner-drawn views. A view sizes its back buffer with EnsureBackBuffer, paints
 * into it with the skin, fill, gradient, frame and text helpers, and then copies it out in
 * WM_PAINT through CopyBackBuffer. MeasureText measures in that same buffer when one exists, so it
 * usually avoids a font switch. Fonts are built from the system's icon-title settings or from a
 * point size converted at the screen's vertical DPI.
 */
#include "ViewDrawing.h"

#include <string>

HFONT CreateIconTitleFont(bool bold)
{
    LOGFONTW font = {};
    ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0);
    if (bold) font.lfWeight = FW_BOLD;
    return ::CreateFontIndirectW(&font);
}

HFONT CreatePointFont(int tenthsOfPoint, int weight, const wchar_t* face)
{
    HDC screen = ::GetDC(nullptr);
    // Tenths of a point become pixels: 90 (9 pt) at 96 DPI gives MulDiv(90, 96, 720) = 12. The
    // negative sign asks for the character height rather than the cell height.
    const int height = -::MulDiv(tenthsOfPoint, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void EnsureBackBuffer(std::shared_ptr<zel::CBitmapDC>& buffer, HWND window, int width, int height)
{
    // A buffer of the same size is kept as it is. Otherwise this reference is dropped before the
    // new bitmap is made from the window's DC.
    if (buffer && buffer->GetWidth() == width && buffer->GetHeight() == height) return;
    buffer.reset();
    HDC screen = ::GetDC(window);
    buffer = std::make_shared<zel::CBitmapDC>(screen, width, height);
    ::ReleaseDC(window, screen);
}

void CopyBackBuffer(HWND window, WPARAM dcParameter, const zel::CBitmapDC& buffer)
{
    PAINTSTRUCT paint = {};
    // A DC passed in the message's wParam is used directly. BeginPaint, and the EndPaint paired
    // with it, are used only when none is given.
    HDC dc = dcParameter ? reinterpret_cast<HDC>(dcParameter) : ::BeginPaint(window, &paint);
    ::BitBlt(dc, 0, 0, buffer.GetWidth(), buffer.GetHeight(), buffer, 0, 0, SRCCOPY);
    if (!dcParameter) ::EndPaint(window, &paint);
}

void DrawSkinImage(HDC dc, const SkinImagePtr& image, int x, int y)
{
    if (image && image->GetWidth() > 0) image->BitBlt(dc, x, y, image->GetWidth(), image->GetHeight());
}

void TileSkinImage(HDC dc, const SkinImagePtr& image, int from, int to, int y)
{
    // A skin that failed to load has width 0: tiling it would never advance.
    if (!image || image->GetWidth() <= 0) return;
    const int width = image->GetWidth();
    for (int t = from; t < to; t += width)
        if (t + width >= 0) image->BitBlt(dc, t, y, width, image->GetHeight());
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
    ::SetBkColor(dc, old);
}

void FillVerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // TRIVERTEX colours are 16-bit, so each 0–255 component is shifted up, e.g. 255 → 0xFF00.
    vertices[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    // One rectangle from vertex 0 (top-left) to vertex 1 (bottom-right), shaded top to bottom.
    GRADIENT_RECT band = {0, 1};
    ::GradientFill(dc, vertices, 2, &band, 1, GRADIENT_FILL_RECT_V);
}

void DrawCellText(HDC dc, const CString& text, RECT rect, int alignment)
{
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (alignment == 1 || alignment == 2) {
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
        // Worked example: in a rectangle 60 wide, a 55-pixel text exceeds 60 - 8 = 52 and is drawn
        // from the left.
        if (size.cx <= (rect.right - rect.left) - 8) format |= alignment == 1 ? DT_RIGHT : DT_CENTER;
    }
    DRAWTEXTPARAMS params = {};
    params.cbSize = sizeof(params);
    params.iTabLength = 1;
    params.iLeftMargin = 4;
    params.iRightMargin = 4;
    std::wstring writable(text.GetString()); // DrawTextExW's text parameter is not const
    ::DrawTextExW(dc, &writable[0], static_cast<int>(writable.size()), &rect, format, &params);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    // Four 1-pixel strips along the rectangle's inner edges.
    FillSolid(dc, {rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillSolid(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillSolid(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

SIZE MeasureText(HWND window, const std::shared_ptr<zel::CBitmapDC>& buffer, HFONT font, const CString& text)
{
    const CString measured = text.IsEmpty() ? CString(L"0") : text;
    HDC windowDC = buffer ? nullptr : ::GetDC(window);
    HDC dc = buffer ? static_cast<HDC>(*buffer) : windowDC;
    // A buffer mostly holds the font it paints with already; under Wine
    // selecting a font costs some 10 us each time, fifty times the measure.
    const bool selected = ::GetCurrentObject(dc, OBJ_FONT) == font;
    const HGDIOBJ oldFont = selected ? nullptr : ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, measured.GetString(), measured.GetLength(), &size);
    if (!selected) ::SelectObject(dc, oldFont);
    if (windowDC) ::ReleaseDC(window, windowDC);
    return size;
}

void PaintEditBoxGround(HDC dc, HWND view, HWND edit)
{
    RECT box = {};
    ::GetWindowRect(edit, &box);
    ::MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&box), 2);
    ::InflateRect(&box, 2, 2);
    FillSolid(dc, box, ::GetSysColor(COLOR_WINDOW));
    FrameSolid(dc, box, ::GetSysColor(COLOR_WINDOWFRAME));
}
