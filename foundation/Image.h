// CImage: a bitmap (normally a DIB section) with its geometry, and a memory
// DC that is attached while the image is in use; CImageDC is one scoped use.
#pragma once

#include <windows.h>

namespace zel {

class CImage {
public:
    enum Orientation { DIBOR_DEFAULT, DIBOR_TOPDOWN, DIBOR_BOTTOMUP };

    CImage() = default;
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // A DIB section; a negative height makes it top-down.
    bool Create(int width, int height, int bitsPerPixel);
    // Takes ownership of a loaded bitmap.
    void Attach(HBITMAP bitmap, Orientation orientation = DIBOR_DEFAULT);
    void UpdateBitmapInfo(Orientation orientation);

    // Copies from the image's top-left corner; 0 without drawing for a null DC.
    BOOL BitBlt(HDC destination, int x, int y, int width, int height, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC destination, int x, int y, int width, int height, int sourceWidth, int sourceHeight) const;

    HBITMAP GetBitmap() const { return m_bitmap; }
    // The first byte of the top row; for a bottom-up DIB inside the last row of the block.
    void* GetBits() const { return m_bits; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Bytes from one row to the next; negative for a bottom-up DIB.
    int GetPitch() const { return m_pitch; }
    int GetBPP() const { return m_bitsPerPixel; }
    bool IsDIBSection() const { return m_isDIBSection; }
    bool IsNull() const { return m_bitmap == nullptr; }

    // A use of the memory DC: the first takes a DC from the cache and
    // selects the bitmap, the last gives it back. Null when no DC could be had.
    HDC GetDC() const;
    void ReleaseDC() const;

private:
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_bitsPerPixel = 0;
    bool m_isDIBSection = false;
    bool m_hasAlpha = false;
    int m_transparentColor = -1;
    mutable HDC m_dc = nullptr;
    mutable int m_dcUses = 0;
    mutable HBITMAP m_previousBitmap = nullptr;
};

// Draws directly into an image while it lives.
class CImageDC {
public:
    // Throws _com_error(E_OUTOFMEMORY) when no DC can be had.
    explicit CImageDC(const CImage& image);
    ~CImageDC();
    CImageDC(const CImageDC&) = delete;
    CImageDC& operator=(const CImageDC&) = delete;

    operator HDC() const { return m_dc; }

private:
    const CImage& m_image;
    HDC m_dc;
};

} // namespace zel
