// Opening an address in the default browser or a folder in the file manager.
// The program hands them to xdg-open; tests and scripts record them instead.
#pragma once

#include "CFString.h"

class IWorkspace {
public:
    // True once the opener runs; the call never waits for it.
    virtual bool OpenURL(const CFString& url) = 0;
    virtual bool OpenFile(const CFString& path) = 0;

protected:
    ~IWorkspace() = default;
};

// The workspace in use: xdg-open unless one was set.
IWorkspace& Workspace();
// Puts workspace in place of the default (nullptr restores it).
void SetWorkspace(IWorkspace* workspace);
