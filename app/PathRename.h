// Renaming or moving a file or folder, a change of letter case alone included.
#pragma once

#include "CString.h"

#include <windows.h>

// MoveFileExW with its flags; false with the system's error set.
bool MovePath(const CString& from, const CString& to, DWORD flags = 0);
