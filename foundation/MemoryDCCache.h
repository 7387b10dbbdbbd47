// The process-wide cache of four memory DCs that images borrow while they
// are drawn from or into.
#pragma once

#include <windows.h>

namespace zel {

// A cached DC, or a new one compatible with the screen; null when none can be had.
HDC TakeMemoryDC();
// Back into the first empty slot, or deleted when all four are taken.
void ReturnMemoryDC(HDC dc);

} // namespace zel
