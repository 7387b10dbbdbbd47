// IPrompt: the questions, boxes, folder browser and choosers that the
// commands show (their error boxes go through ShowErrorBox). The program
// shows the real ones; tests and driven runs answer from a script.
#pragma once

#include "CString.h"

#include <windows.h>

#include <memory>

class CBookmarkNode;
class CBookmarkRootNode;
class IBookmarkFolderServices;
class IViewServices;
struct CViewSettings;

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // MessageBoxW's contract: type holds the buttons and icon, the result is
    // IDYES, IDNO, IDOK or IDCANCEL. An empty caption means none.
    virtual int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type) = 0;
    // The chosen folder's path; empty when the user did not confirm.
    virtual CString BrowseForFolder(HWND owner, const CString& prompt) = 0;
    // The bookmark folder chosen under root; empty when the user did not
    // confirm. New folders and renames inside the chooser go through folders.
    virtual std::shared_ptr<CBookmarkNode> ChooseBookmarkFolder(HWND owner, IViewServices& services,
                                                                IBookmarkFolderServices& folders,
                                                                const std::shared_ptr<CBookmarkRootNode>& root) = 0;
    // Lets the user edit the view settings, opening on page (0 general,
    // 1 columns, 2 extensions); true when confirmed, settings then edited.
    virtual bool EditViewSettings(HWND owner, CViewSettings& settings, int page) = 0;
};
