// Chores of the views that paint into a back buffer: their WM_PAINT and
// their immediate redraw, and whether the cursor is still over a window.
#pragma once

#include "BitmapDC.h"

#include <functional>
#include <memory>

// Repaints the back buffer (through paint) when it is dirty or its size is
// not the client size, then copies it to the DC in the message's first
// parameter or to the window's paint DC.
void PaintBuffered(HWND window, WPARAM dcParameter, const std::shared_ptr<zel::CBitmapDC>& buffer, bool& dirty,
                   const std::function<void()>& paint);

// The cursor's screen position lies in the window's rectangle.
bool CursorInWindowRect(HWND window);

// Repaints the back buffer and shows it at once; before the window exists
// only marks it dirty.
void RedrawBuffered(HWND window, bool& dirty, const std::function<void()>& paint);
