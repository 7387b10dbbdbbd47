// CSystemPrompt: the system's own message boxes and folder browser.
#pragma once

#include "Prompt.h"

class CSystemPrompt : public IPrompt {
public:
    int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    CString BrowseForFolder(HWND owner, const CString& prompt) override;
};
