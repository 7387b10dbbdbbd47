// CSystemPrompt: the system's own message boxes and folder browser, and the
// program's own choosers.
#pragma once

#include "Prompt.h"

class CSystemPrompt : public IPrompt {
public:
    int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    CString BrowseForFolder(HWND owner, const CString& prompt) override;
    std::shared_ptr<CBookmarkNode> ChooseBookmarkFolder(HWND owner, IViewServices& services,
                                                        IBookmarkFolderServices& folders,
                                                        const std::shared_ptr<CBookmarkRootNode>& root) override;
    bool EditViewSettings(HWND owner, CViewSettings& settings, int page) override;
};
