// IPrompt: the questions, boxes and folder browser that the content commands
// show (their error boxes go through ShowErrorBox). The program shows the
// real ones; tests and driven runs answer from a script.
#pragma once

#include "CString.h"

#include <windows.h>

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // MessageBoxW's contract: type holds the buttons and icon, the result is
    // IDYES, IDNO, IDOK or IDCANCEL. An empty caption means none.
    virtual int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type) = 0;
    // The chosen folder's path; empty when the user did not confirm.
    virtual CString BrowseForFolder(HWND owner, const CString& prompt) = 0;
};
