// Drawing chores that the owner-drawn views share: their fonts, their back
// buffers, skin images at their own size, solid fills and cell texts.
#pragma once

#include "BitmapDC.h"
#include "CString.h"
#include "SkinImages.h"

#include <memory>

// The system's icon-title font, bold when asked; the caller deletes it.
HFONT CreateIconTitleFont(bool bold);

// Makes the back buffer width x height, recreating it from the window's DC
// when its size differs.
void EnsureBackBuffer(std::shared_ptr<zel::CBitmapDC>& buffer, HWND window, int width, int height);

// WM_PAINT of a double-buffered view: copies the whole back buffer to the DC
// in the message's first parameter, or to the window's paint DC.
void CopyBackBuffer(HWND window, WPARAM dcParameter, const zel::CBitmapDC& buffer);

// Copies the image at its own size; an empty or unloaded image draws nothing.
void DrawSkinImage(HDC dc, const SkinImagePtr& image, int x, int y);

// Tiles the image across [from, to) at y, starting at from, skipping tiles
// that lie wholly left of 0. An image of width 0 draws nothing.
void TileSkinImage(HDC dc, const SkinImagePtr& image, int from, int to, int y);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// Fills the rectangle with a gradient from the top colour to the bottom one.
void FillVerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);

// One line of text in the rectangle with 4-pixel margins, vertically centred
// and ended with an ellipsis when it does not fit; alignment 0 left, 1
// right, 2 centre. A right or centred text wider than the rectangle less 8
// is drawn from the left instead.
void DrawCellText(HDC dc, const CString& text, RECT rect, int alignment);

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);

// The text's extent in the font, measured in the back buffer when there is
// one, else in the window's DC. An empty text is measured as "0", so that
// an emptied edit box keeps a line's height.
SIZE MeasureText(HWND window, const std::shared_ptr<zel::CBitmapDC>& buffer, HFONT font, const CString& text);

// The white, framed ground of a running in-place edit: the edit window's
// rectangle in the view's client coordinates, 2 pixels larger all round.
void PaintEditBoxGround(HDC dc, HWND view, HWND edit);
