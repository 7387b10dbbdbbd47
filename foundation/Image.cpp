/*
 * Wraps a bitmap, usually a DIB section, and records its size, depth, row pitch and a pointer to
 * its top row. A memory DC is shared between nested uses: it is taken from the DC cache on the
 * first GetDC and returned on the last ReleaseDC. BitBlt, StretchBlt and CImageDC all go through
 * that count.
 */
#include "Image.h"

#include "ComError.h"
#include "MemoryDCCache.h"

#include <cstdlib>
#include <vector>

namespace zel {

namespace {

// One use of an image's memory DC for the length of a copy.
class CUse {
public:
    // The DC may be null when the cache has none, so only a DC that was actually obtained is
    // released.
    explicit CUse(const CImage& image) : image_(image), dc_(image.GetDC()) {}
    ~CUse()
    {
        if (dc_) image_.ReleaseDC();
    }
    CUse(const CUse&) = delete;
    CUse& operator=(const CUse&) = delete;
    HDC dc() const { return dc_; }

private:
    const CImage& image_;
    HDC dc_;
};

} // namespace

CImage::~CImage()
{
    if (m_bitmap) ::DeleteObject(m_bitmap);
}

bool CImage::Create(int width, int height, int bitsPerPixel)
{
    // The header and a colour table of 256 entries, zeroed.
    std::vector<unsigned char> memory(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // The colour table sits zeroed after the header, so depths up to 8 bits get a table without a
    // second allocation.
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(memory.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    // Create states the orientation explicitly from the sign of the height it passed in.
    UpdateBitmapInfo(height < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
    return true;
}

void CImage::Attach(HBITMAP bitmap, Orientation orientation)
{
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    UpdateBitmapInfo(orientation);
}

void CImage::UpdateBitmapInfo(Orientation orientation)
{
    DIBSECTION section = {};
    if (::GetObjectW(m_bitmap, sizeof(DIBSECTION), &section) == sizeof(DIBSECTION)) {
        const BITMAPINFOHEADER& header = section.dsBmih;
        m_width = header.biWidth;
        m_height = std::abs(header.biHeight);
        m_bitsPerPixel = header.biBitCount;
        // Rows are padded to a multiple of four bytes. For example, 3 pixels at 24 bits is 72
        // bits, which rounds up to 96 bits, giving a pitch of 12 bytes.
        m_pitch = ((m_width * m_bitsPerPixel + 31) / 32) * 4;
        m_bits = section.dsBm.bmBits;
        m_isDIBSection = true;
        // A bottom-up DIB stores its top row last. The pointer moves to that row and the pitch
        // becomes negative, so stepping by the pitch always goes down the image.
        if (orientation == DIBOR_BOTTOMUP || (orientation == DIBOR_DEFAULT && header.biHeight > 0)) {
            m_bits = static_cast<unsigned char*>(m_bits) + (m_height - 1) * m_pitch;
            m_pitch = -m_pitch;
        }
    } else {
        // A device-dependent bitmap has no reachable bits, so callers must check IsDIBSection
        // before using GetBits or GetPitch.
        BITMAP plain = {};
        ::GetObjectW(m_bitmap, sizeof(BITMAP), &plain);
        m_width = plain.bmWidth;
        m_height = plain.bmHeight;
        m_bitsPerPixel = plain.bmBitsPixel;
        m_pitch = 0;
        m_bits = nullptr;
        m_isDIBSection = false;
    }
    // A new bitmap starts with no alpha and no transparent colour, whichever branch ran.
    m_hasAlpha = false;
    m_transparentColor = -1;
}

BOOL CImage::BitBlt(HDC destination, int x, int y, int width, int height, DWORD rop) const
{
    if (!destination) return FALSE;
    CUse use(*this);
    return ::BitBlt(destination, x, y, width, height, use.dc(), 0, 0, rop);
}

BOOL CImage::StretchBlt(HDC destination, int x, int y, int width, int height, int sourceWidth,
                        int sourceHeight) const
{
    if (!destination) return FALSE;
    CUse use(*this);
    return ::StretchBlt(destination, x, y, width, height, use.dc(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
}

HDC CImage::GetDC() const
{
    // Only the first use selects the bitmap and records what it replaced. Nested uses share that
    // DC.
    if (m_dcUses == 0) {
        m_dc = TakeMemoryDC();
        if (!m_dc) return nullptr;
        m_previousBitmap = static_cast<HBITMAP>(::SelectObject(m_dc, m_bitmap));
    }
    ++m_dcUses;
    return m_dc;
}

void CImage::ReleaseDC() const
{
    // A release with no matching use is ignored, and only the last release restores the old bitmap
    // and returns the DC.
    if (m_dcUses == 0 || --m_dcUses > 0) return;
    ::SelectObject(m_dc, m_previousBitmap);
    ReturnMemoryDC(m_dc);
    m_dc = nullptr;
    m_previousBitmap = nullptr;
}

CImageDC::CImageDC(const CImage& image) : m_image(image), m_dc(image.GetDC())
{
    // The constructor throws rather than leave a null DC, so the destructor can release
    // unconditionally.
    if (!m_dc) throw _com_error(E_OUTOFMEMORY);
}

CImageDC::~CImageDC()
{
    m_image.ReleaseDC();
}

} // namespace zel
