/*
 * Back-buffer helpers: PaintBuffered repaints the buffer only when it is dirty, missing or the
 * wrong size, then copies it to the window; RedrawBuffered repaints and updates at once;
 * CursorInWindowRect tests the cursor in screen coordinates.
 */
#include "BufferedPaint.h"

#include "ViewDrawing.h"

void PaintBuffered(HWND window, WPARAM dcParameter, const std::shared_ptr<zel::CBitmapDC>& buffer, bool& dirty,
                   const std::function<void()>& paint)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    if (dirty || !buffer || buffer->GetWidth() != client.right || buffer->GetHeight() != client.bottom) {
        dirty = false;
        paint();
    }
    // paint made the buffer when there was none
    CopyBackBuffer(window, dcParameter, *buffer);
}

bool CursorInWindowRect(HWND window)
{
    POINT cursor = {};
    RECT rect = {};
    ::GetCursorPos(&cursor);
    ::GetWindowRect(window, &rect);
    return ::PtInRect(&rect, cursor) != FALSE;
}

void RedrawBuffered(HWND window, bool& dirty, const std::function<void()>& paint)
{
    // Without a window the buffer stays dirty, so the first WM_PAINT paints it.
    if (!::IsWindow(window)) {
        dirty = true;
        return;
    }
    dirty = false;
    paint();
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
