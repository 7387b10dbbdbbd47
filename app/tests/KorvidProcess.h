// A Korvid.exe run by a test, and what the tests read of its boxes.
#pragma once

#include "CString.h"

#include <windows.h>

// Started at construction (optionally in a working folder); terminated at
// destruction when it still runs.
class KorvidProcess {
public:
    explicit KorvidProcess(const CString& exe, const CString& folder = CString());
    ~KorvidProcess();
    KorvidProcess(const KorvidProcess&) = delete;
    KorvidProcess& operator=(const KorvidProcess&) = delete;

    bool Started() const { return started_; }
    DWORD Id() const { return info_.dwProcessId; }
    // The exit code, or -1 when it has not ended within the time.
    long WaitExit(DWORD ms) const;

private:
    bool started_ = false;
    PROCESS_INFORMATION info_ = {};
};

// The text of a message box: its static control that has text.
CString StaticTextOf(HWND box);
// The same once the box shows one (a box is found before its text is set),
// waiting at most ms; empty when none came.
CString WaitForStaticText(HWND box, DWORD ms);
