/*
 * Shows one bookmark folder's properties on a single tabbed page: its name, how many members it
 * and all its sub-folders hold and their total size, its time, and whether the bar shows it. OK
 * copies the edited name and the bar check box into members that the caller reads afterwards.
 * Cancel leaves those members at their defaults.
 */
#include "BookmarkFolderPropDialog.h"

#include "DialogFrame.h"
#include "PropertyText.h"
#include "Text.h"
#include "TextTable.h"
#include "WindowUtil.h"

namespace {

// Members of the folder and of every folder below it; a sound in two
// folders counts twice.
void CountMembers(const CTreeNode& node, int64_t& count, uint64_t& bytes)
{
    // Nodes that are not bookmark folders add nothing themselves, but their children are still
    // visited.
    if (auto* folder = dynamic_cast<const CBookmarkNode*>(&node)) {
        count += static_cast<int64_t>(folder->members.size());
        for (const ListItemPtr& item : folder->members) bytes += static_cast<uint64_t>(item->fileSize);
    }
    for (const TreeNodePtr& child : node.GetChildren()) CountMembers(*child, count, bytes);
}

} // namespace

CBookmarkFolderPropDialog::CBookmarkFolderPropDialog(const std::shared_ptr<CBookmarkNode>& folder)
    : m_folder(folder), m_page(this)
{
    DialogFrame::RegisterControls();
}

LRESULT CBookmarkFolderPropDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    HWND tab = GetDlgItem(IDC_TAB);
    DialogFrame::InsertTab(tab, 0, texts[8][2]);
    DialogFrame::PlacePage(tab, m_page.Create(m_hWnd), true);

    m_page.SetDlgItemText(IDC_NAME, m_folder->GetName());
    // The root folder, which has no parent, cannot be renamed.
    if (!m_folder->GetParent()) m_page.SendDlgItemMessage(IDC_NAME, EM_SETREADONLY, TRUE);
    int64_t count = 0;
    uint64_t bytes = 0;
    // The totals cover the whole subtree, so the count can be more than the folder's own member
    // list.
    CountMembers(*m_folder, count, bytes);
    m_page.SetDlgItemText(IDC_COUNT, PropertyText::FormatNumber(count));
    m_page.SetDlgItemText(IDC_SIZE_TEXT, PropertyText::FormatSize(bytes, texts[8][7]));
    m_page.SetDlgItemText(IDC_TIME, m_folder->time);
    m_page.SetDlgItemText(IDC_ON_BAR, texts[8][8]);
    // A bar index of 0 or below leaves the box unchecked.
    m_page.CheckDlgButton(IDC_ON_BAR, m_folder->barItemIndex > 0 ? BST_CHECKED : BST_UNCHECKED);

    // These controls have no named id; they only get label text.
    m_page.SetDlgItemText(1011, texts[8][3]);
    m_page.SetDlgItemText(1013, texts[8][4]);
    m_page.SetDlgItemText(1015, texts[8][5]);
    SetWindowText(zel::FormatString(texts[8][6], m_folder->GetName()));
    SetDlgItemText(IDOK, texts[8][0]);
    SetDlgItemText(IDCANCEL, texts[8][1]);
    return TRUE;
}

LRESULT CBookmarkFolderPropDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    // The name and box are read from the page, because those controls belong to it rather than to
    // the dialog.
    m_name = zel::GetWindowText(m_page.GetDlgItem(IDC_NAME));
    m_shownOnBar = m_page.IsDlgButtonChecked(IDC_ON_BAR) == BST_CHECKED;
    EndDialog(IDOK);
    return 0;
}

LRESULT CBookmarkFolderPropDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}
