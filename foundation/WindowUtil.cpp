/*
 * Thin wrappers over window calls that hand results back by value rather than through buffers and
 * out-parameters.
 */
#include "WindowUtil.h"

#include <algorithm>

namespace zel {

CString GetWindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    CString text;
    int copied = ::GetWindowTextW(window, text.GetBuffer(length + 1), length + 1);
    // Using the count actually copied keeps the length right if the window's text shrank between
    // the two calls.
    text.ReleaseBuffer(copied);
    return text;
}

int ClampXToMonitor(POINT point)
{
    // A point off every monitor gets x pulled into the nearest work area: x -50 with work area
    // 0..1920 gives 0.
    if (MonitorFromPoint(point, MONITOR_DEFAULTTONULL)) return point.x;
    HMONITOR nearest = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!nearest || !GetMonitorInfoW(nearest, &info)) return point.x;
    return std::clamp(static_cast<int>(point.x), static_cast<int>(info.rcWork.left), static_cast<int>(info.rcWork.right));
}

POINT ClientToScreen(POINT point, HWND window)
{
    ::ClientToScreen(window, &point);
    return point;
}

} // namespace zel
