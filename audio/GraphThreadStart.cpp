#include "GraphThreadStart.h"

#include <windows.h>

namespace {

BOOL CALLBACK SetUpWindowSystem(PINIT_ONCE, PVOID, PVOID*)
{
    // The desktop brings up the display driver; a message-only window of a
    // system class brings up the system's window classes.
    ::GetDesktopWindow();
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (window) ::DestroyWindow(window);
    return TRUE;
}

}  // namespace

void PrepareGraphThread()
{
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    ::InitOnceExecuteOnce(&once, SetUpWindowSystem, nullptr, nullptr);
}
