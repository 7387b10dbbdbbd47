// A stand-in atl.dll that the tests put beside their program: the window
// layer must never load it. Its host class never registers.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI AtlAxWinInit()
{
    return FALSE;
}
