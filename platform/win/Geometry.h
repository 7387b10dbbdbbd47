// CPoint, CSize and CRect: the window library's value types over POINT, SIZE
// and RECT. Only the members this program uses are provided.
#pragma once

#include <windows.h>

namespace WTL {

class CSize : public SIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE size) { cx = size.cx; cy = size.cy; }
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
};

class CPoint : public POINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT point) { x = point.x; y = point.y; }
    // The client point packed into a mouse message's lParam.
    explicit CPoint(LPARAM lParam)
    {
        // The casts through short keep the sign of coordinates left of or above the client area,
        // so 0xFFFF in a word gives -1, not 65535.
        x = static_cast<short>(LOWORD(lParam));
        y = static_cast<short>(HIWORD(lParam));
    }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    // Two points differ by a size: (5,7) minus (2,3) gives (3,4).
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
};

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& rect) { left = rect.left; top = rect.top; right = rect.right; bottom = rect.bottom; }
    // Right and bottom lie past the last pixel: topLeft (10,20) with size (100,50) gives
    // (10,20,110,70).
    CRect(POINT topLeft, SIZE size)
    {
        left = topLeft.x; top = topLeft.y; right = left + size.cx; bottom = top + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight)
    {
        left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
    }

    // These conversions let a CRect go straight to any API that takes a RECT pointer.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates, so left 0 and right 101 give a centre x of 50.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // True when the width or the height is zero or negative.
    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    bool PtInRect(POINT point) const { return ::PtInRect(this, point) != FALSE; }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Each side moves inward: DeflateRect(2,3) on (0,0,10,10) gives (2,3,8,7).
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // The offset comes from the current corner, so (5,5,15,15) moved to (0,0) becomes (0,0,10,10)
    // with its size kept.
    void MoveToXY(int x, int y) { ::OffsetRect(this, x - left, y - top); }
    bool IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b) != FALSE; }
    bool UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b) != FALSE; }
    void NormalizeRect()
    {
        // Swaps reversed edges, so (10,0,0,5) becomes (0,0,10,5).
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }

    // All four coordinates must match.
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
};

} // namespace WTL

using WTL::CPoint;
using WTL::CRect;
using WTL::CSize;
