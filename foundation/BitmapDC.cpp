/*
 * Creates a memory DC with a compatible bitmap selected into it, and undoes both in reverse order
 * on destruction.
 */
#include "BitmapDC.h"

namespace zel {

CBitmapDC::CBitmapDC(HDC reference, int width, int height)
    : m_dc(::CreateCompatibleDC(reference)), m_width(width), m_height(height),
      m_bitmap(::CreateCompatibleBitmap(reference, width, height)),
      m_previousBitmap(::SelectObject(m_dc, m_bitmap))
{
}

// The old bitmap is selected back first, because GDI will not delete a bitmap that is still
// selected into a DC.
CBitmapDC::~CBitmapDC()
{
    ::SelectObject(m_dc, m_previousBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}

} // namespace zel
