// Small window chores.
#pragma once

#include "CString.h"

namespace zel {

CString GetWindowText(HWND window);
// The x at which a popup menu at the screen point stays on a monitor.
int ClampXToMonitor(POINT point);
// The point converted from the window's client coordinates to the screen's.
POINT ClientToScreen(POINT point, HWND window);

} // namespace zel
