// Small window chores.
#pragma once

#include "CString.h"

namespace zel {

CString GetWindowText(HWND window);
// The x at which a popup menu at the screen point stays on a monitor.
int ClampXToMonitor(POINT point);

} // namespace zel
