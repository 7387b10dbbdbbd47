/*
 * Implements the prompt interface with the system message box and folder browser, and with the
 * program's bookmark-folder and view-settings dialogs, each shown modally over owner.
 */
#include "SystemPrompt.h"

#include "BookmarkSelectDialog.h"
#include "ViewSettingsDialog.h"

#include <shlobj.h>

#include <vector>

int CSystemPrompt::ShowBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    // An empty caption passes null, so the system's default caption is used.
    return ::MessageBoxW(owner, text, caption.IsEmpty() ? nullptr : caption.GetString(), type);
}

CString CSystemPrompt::BrowseForFolder(HWND owner, const CString& prompt)
{
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = prompt;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    // Cancel gives an empty path.
    if (!chosen) return CString();
    // Long paths do not fit MAX_PATH; the extended call takes a larger buffer.
    std::vector<wchar_t> path(32768);
    // found is false for an item with no file-system path, which also gives an empty path; the
    // item list is freed with CoTaskMemFree either way.
    const bool found = ::SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    ::CoTaskMemFree(chosen);
    return found ? CString(path.data()) : CString();
}

std::shared_ptr<CBookmarkNode> CSystemPrompt::ChooseBookmarkFolder(HWND owner, IViewServices& services,
                                                                   IBookmarkFolderServices& folders,
                                                                   const std::shared_ptr<CBookmarkRootNode>& root)
{
    CBookmarkSelectDialog dialog(services, folders, root);
    if (dialog.DoModal(owner) != IDOK) return nullptr;
    return dialog.GetSelectedFolder();
}

bool CSystemPrompt::EditViewSettings(HWND owner, CViewSettings& settings, int page)
{
    CViewSettingsDialog dialog(settings, page);
    // settings changes only on OK, taking the dialog's copy.
    if (dialog.DoModal(owner) != IDOK) return false;
    settings = dialog.GetSettings();
    return true;
}
