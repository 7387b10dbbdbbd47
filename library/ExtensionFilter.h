// IExtensionFilter: the application's set of playable extensions, asked by
// the sound-file reader whether it may describe a file. The application core
// implements it under its own lock, so the scan's worker thread may call it
// while the user-interface thread changes the set.
#pragma once

#include "CString.h"

class IExtensionFilter {
public:
    virtual ~IExtensionFilter() = default;
    // True when the path's lower-cased extension, with its dot, is in the set.
    virtual bool IsSupportedFile(const CString& path) const = 0;
};
