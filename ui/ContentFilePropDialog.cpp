/*
 * Shows one sound's name, folder, size, memo and tag on a single-tab page. On OK it keeps the
 * edited memo and tag for the caller, and Cancel leaves both empty. The page is created and placed
 * on the tab before any field is filled, because every field lives on the page rather than on the
 * dialog.
 */
#include "ContentFilePropDialog.h"

#include "DialogFrame.h"
#include "Path.h"
#include "PropertyText.h"
#include "Text.h"
#include "TextTable.h"
#include "WindowUtil.h"

CContentFilePropDialog::CContentFilePropDialog(const ListItemPtr& item) : m_item(item), m_page(this)
{
    DialogFrame::RegisterControls();
}

LRESULT CContentFilePropDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    HWND tab = GetDlgItem(IDC_TAB);
    DialogFrame::InsertTab(tab, 0, texts[9][3]);
    DialogFrame::PlacePage(tab, m_page.Create(m_hWnd), true);

    const CString path = m_item->GetPath();
    const CString name = zel::ExtractFileName(path);
    m_page.SetDlgItemText(IDC_NAME, name);
    // The location is the file's folder without its trailing delimiter.
    m_page.SetDlgItemText(IDC_LOCATION, zel::RemovePathDelimiter(zel::ExtractFilePath(path)));
    m_page.SetDlgItemText(IDC_SIZE_TEXT, PropertyText::FormatSize(static_cast<uint64_t>(m_item->fileSize), texts[9][9]));
    m_page.SetDlgItemText(IDC_MEMO, m_item->GetMemo());
    m_page.SetDlgItemText(IDC_TAG, m_item->GetTag());
    m_page.SetDlgItemText(1019, texts[9][10]);
    m_page.SetDlgItemText(1020, texts[9][11]);

    SetWindowText(zel::FormatString(texts[9][8], name));
    SetDlgItemText(IDOK, texts[9][0]);
    SetDlgItemText(IDCANCEL, texts[9][2]);
    m_page.SetDlgItemText(1011, texts[9][4]);
    m_page.SetDlgItemText(1013, texts[9][5]);
    m_page.SetDlgItemText(1015, texts[9][6]);
    m_page.SetDlgItemText(1016, texts[9][7]);
    return TRUE;
}

LRESULT CContentFilePropDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    // The texts are read before EndDialog, while the page's edit controls still exist.
    m_memo = zel::GetWindowText(m_page.GetDlgItem(IDC_MEMO));
    m_tag = zel::GetWindowText(m_page.GetDlgItem(IDC_TAG));
    EndDialog(IDOK);
    return 0;
}

LRESULT CContentFilePropDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}
