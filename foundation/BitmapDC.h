// CBitmapDC: a memory DC with its own bitmap compatible with a reference DC;
// the double buffer that a view paints into and copies to the screen.
#pragma once

#include <windows.h>

namespace zel {

class CBitmapDC {
public:
    CBitmapDC(HDC reference, int width, int height);
    ~CBitmapDC();
    CBitmapDC(const CBitmapDC&) = delete;
    CBitmapDC& operator=(const CBitmapDC&) = delete;

    operator HDC() const { return m_dc; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    HDC m_dc;
    int m_width;
    int m_height;
    HBITMAP m_bitmap;
    HGDIOBJ m_previousBitmap;
};

} // namespace zel
