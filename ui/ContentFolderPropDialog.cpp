/*
 * Fills a read-only page about one library folder: its name, its parent location, the number and
 * total size of the sounds collected below it from the view's folder items, and the folder's
 * last-write time. All of this is worked out once, while the dialog opens.
 */
#include "ContentFolderPropDialog.h"

#include "DateTime.h"
#include "DialogFrame.h"
#include "PropertyText.h"
#include "Text.h"
#include "TextTable.h"

CContentFolderPropDialog::CContentFolderPropDialog(IViewServices& services,
                                                   const std::shared_ptr<CContentNode>& folder)
    : m_services(services), m_folder(folder), m_page(this)
{
    DialogFrame::RegisterControls();
}

LRESULT CContentFolderPropDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    HWND tab = GetDlgItem(IDC_TAB);
    DialogFrame::InsertTab(tab, 0, texts[7][2]);
    DialogFrame::PlacePage(tab, m_page.Create(m_hWnd), true);

    const CString name = m_folder->GetName();
    const CString path = m_folder->GetPath();
    m_page.SetDlgItemText(IDC_NAME, name);
    m_page.SetDlgItemText(IDC_LOCATION, PropertyText::ParentLocation(path));

    // A failure while collecting shows what was counted so far.
    int64_t count = 0;
    uint64_t bytes = 0;
    try {
        ListItemVector items;
        CollectSubtreeItems(m_services.GetFolderItems(), path, items);
        for (const ListItemPtr& item : items) {
            ++count;
            bytes += static_cast<uint64_t>(item->fileSize);
        }
    } catch (const std::exception&) {
    }
    m_page.SetDlgItemText(IDC_COUNT, PropertyText::FormatNumber(count));
    m_page.SetDlgItemText(IDC_SIZE_TEXT, PropertyText::FormatSize(bytes, texts[7][8]));

    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder rather than a file. The wide
    // sharing leaves the folder usable by others while the handle is open.
    HANDLE handle = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME written = {};
        // The third time is the last write. When the folder cannot be opened or its time cannot be
        // read, the time field keeps its template text.
        if (::GetFileTime(handle, nullptr, nullptr, &written))
            m_page.SetDlgItemText(IDC_TIME, zel::FormatFileTime(written));
        ::CloseHandle(handle);
    }

    SetWindowText(zel::FormatString(texts[7][7], name));
    SetDlgItemText(IDOK, texts[7][0]);
    m_page.SetDlgItemText(1011, texts[7][3]);
    m_page.SetDlgItemText(1013, texts[7][4]);
    m_page.SetDlgItemText(1015, texts[7][5]);
    m_page.SetDlgItemText(1019, texts[7][6]);
    return TRUE;
}
