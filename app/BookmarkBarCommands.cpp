// The bookmark bar's order and the bookmark folders' own icons; only the
// "Bookmark" document changes, never T_BOOKMARK.
#include "Application.h"

#include "BookmarkBarItems.h"
#include "BookmarkNode.h"
#include "Editor.h"
#include "Error.h"
#include "Text.h"
#include "TextTable.h"

#include <commdlg.h>

#include <algorithm>
#include <map>

namespace {

// The system's open-file dialog for an existing icon file; empty when cancelled.
CString AskForIconFile(HWND owner, const CString& current)
{
    wchar_t file[MAX_PATH] = {};
    // Opens the dialog at the current icon file. Copying at most MAX_PATH - 1 characters keeps the
    // buffer's last element zero.
    wcsncpy(file, current.GetString(), MAX_PATH - 1);
    // These two filter texts are the same in every interface language.
    static const wchar_t filter[] = L"アイコン ファイル (*.ico)\0*.ico\0すべてのファイル (*.*)\0*.*\0";
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    // The buffer size in characters, matching the array above.
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"ico";
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
    // A cancelled or failed dialog yields an empty string, which the caller treats as no change.
    return ::GetOpenFileNameW(&dialog) ? CString(file) : CString();
}

} // namespace

// gap is an insertion point between bar items, from 0 (before the first) to count (after the
// last). With A, B, C and B at place 1: gap 0 gives B, A, C; gap 3 inserts at 2, giving A, C, B;
// gap 1 or 2 aborts.
void CApplication::MoveBookmarkBarItem(const std::shared_ptr<CBookmarkNode>& folder, int gap)
{
    // Holds every item's old index, so a failed save restores the whole bar order and not just the
    // moved folder.
    std::map<std::shared_ptr<CBookmarkNode>, int> before;
    RunContentCommand([&] {
        // Aborts for a missing folder or one outside the current bookmark tree.
        if (!folder || folder->GetRoot() != GetBookmarkRoot()) throw zel::CAbort();
        BookmarkNodeVector items;
        GetBookmarkBarItems(GetBookmarkRoot(), items);
        for (const auto& item : items) before[item] = item->barItemIndex;
        const auto at = std::find(items.begin(), items.end(), folder);
        const int count = static_cast<int>(items.size());
        const int place = static_cast<int>(at - items.begin());
        // A drop on either side of the item itself moves nothing.
        if (at == items.end() || gap < 0 || gap > count || gap == place || gap == place + 1) throw zel::CAbort();
        items.erase(at);
        // After the erase, insertion points past the old place shift down by one, hence gap - 1.
        items.insert(items.begin() + (gap < place ? gap : gap - 1), folder);
        // Renumbers every bar item from 1 in bar order, so each index stays positive, which the
        // other commands read as shown on the bar.
        for (int i = 0; i < count; ++i) items[i]->barItemIndex = i + 1;
        try {
            SaveBookmarks();
        } catch (...) {
            for (const auto& item : before) item.first->barItemIndex = item.second;
            throw;
        }
    });
    // The bar is repainted whether or not the move went through.
    m_editor->GetBookmarkBar()->Invalidate();
}

void CApplication::ChangeBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder)
{
    const CString path = AskForIconFile(GetMainWindow(), folder->GetIconFile());
    if (!path.IsEmpty()) SetBookmarkFolderIcon(folder, path);
}

void CApplication::SetBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder, const CString& iconFile)
{
    const CString before = folder->GetIconFile();
    RunContentCommand([&] {
        // The icon is loaded only to check that the file holds a readable icon before the path is
        // stored. The handle is destroyed on both the success and the failure path.
        const HICON icon = static_cast<HICON>(::LoadImageW(nullptr, iconFile, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        if (!icon) {
            const DWORD code = ::GetLastError();
            zel::CError errors;
            errors.AddTail(zel::FormatString(texts[99][54], iconFile));
            // Adds the system message for the error code, or an empty line when the code is zero.
            errors.AddTail(code ? zel::SysErrorMessage(code) : CString());
            throw errors;
        }
        folder->SetIconFile(iconFile);
        try {
            SaveBookmarks();
        } catch (...) {
            // Memory stays as stored: the folder keeps the icon it had.
            folder->SetIconFile(before);
            ::DestroyIcon(icon);
            throw;
        }
        ::DestroyIcon(icon);
    });
    InvalidateBookmarkViews();
}

void CApplication::ResetBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder)
{
    const CString before = folder->GetIconFile();
    RunContentCommand([&] {
        // An empty icon file name replaces any icon the folder had.
        folder->SetIconFile(CString());
        try {
            SaveBookmarks();
        } catch (...) {
            folder->SetIconFile(before);
            throw;
        }
    });
    InvalidateBookmarkViews();
}
