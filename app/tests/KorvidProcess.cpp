/*
 * Starts the program under test as a child process, ends it at destruction if it still runs, and
 * reads message-box text by polling the box's static child controls.
 */
#include "KorvidProcess.h"

#include "WindowUtil.h"

KorvidProcess::KorvidProcess(const CString& exe, const CString& folder)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // The quotes keep an exe path with spaces as a single argument. CreateProcessW may write into
    // the command line, so it gets the string's own buffer.
    CString command = L"\"" + exe + L"\"";
    started_ = CreateProcessW(exe, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.IsEmpty() ? nullptr : folder.GetString(), &startup, &info_) != FALSE;
}

KorvidProcess::~KorvidProcess()
{
    if (!started_) return;
    // A zero-time wait returns WAIT_TIMEOUT only while the process runs, so only a live process is
    // terminated, with exit code 99.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

long KorvidProcess::WaitExit(DWORD ms) const
{
    if (WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

CString StaticTextOf(HWND box)
{
    CString text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        // The last static child with text wins, which skips a static that holds only the icon.
        if (_wcsicmp(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) text = zel::GetWindowText(child);
    }
    return text;
}

CString WaitForStaticText(HWND box, DWORD ms)
{
    // Polls every 50 ms and returns the first text found. If none comes, it returns empty once at
    // least ms has passed.
    for (DWORD waited = 0;; waited += 50) {
        CString text = StaticTextOf(box);
        if (!text.IsEmpty() || waited >= ms) return text;
        Sleep(50);
    }
}
