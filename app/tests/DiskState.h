// What a test reads of the disk: whether a folder is there, and a name as
// the folder lists it (letter case included).
#pragma once

#include "CString.h"

#include <windows.h>

inline bool IsFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline CString ListedName(const CString& path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(path, &found);
    if (find == INVALID_HANDLE_VALUE) return CString();
    ::FindClose(find);
    return found.cFileName;
}
