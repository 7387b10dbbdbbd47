/*
 * Sets up the help dialogs from a per-dialog list of control ids and text table cells.
 * OnInitDialog centres the dialog, places the one page on the tab control, and copies each listed
 * text from the texts table into the caption, the Close button or a page control.
 */
#include "HelpDialogs.h"

#include "TextTable.h"

template <class T, int TPage>
LRESULT CHelpDialogImpl<T, TPage>::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    this->CenterWindow();
    m_tab = this->GetDlgItem(IDC_TAB);
    DialogFrame::PlacePage(m_tab, m_page.Create(this->m_hWnd), true);
    for (const auto& text : T::Texts()) {
        const CString& shown = texts[text.second.first][text.second.second];
        if (text.first == 0) this->SetWindowText(shown);
        else if (text.first == IDCANCEL) this->SetDlgItemText(IDCANCEL, shown);
        else m_page.SetDlgItemText(text.first, shown);
    }
    return TRUE;
}

CShortcutHelpDialog::TextList CShortcutHelpDialog::Texts()
{
    TextList list = {{0, {13, 0}}, {IDCANCEL, {13, 1}}};
    for (int k = 0; k < ROWS; ++k) {
        // Row k's action text is cell 10 + k and its key text is cell 30 + k of category 13. With
        // 15 rows, k = 14 gives cells 24 and 44.
        list.push_back({IDC_ACTION + k, {13, 10 + k}});
        list.push_back({IDC_KEY + k, {13, 30 + k}});
    }
    return list;
}

CSearchHelpDialog::TextList CSearchHelpDialog::Texts()
{
    return {{0, {14, 0}}, {IDCANCEL, {14, 1}}, {IDC_HELP_TEXT, {14, 10}}};
}

// OnInitDialog is defined only in this file, so these explicit instantiations provide it for the
// two dialogs.
template class CHelpDialogImpl<CShortcutHelpDialog, 152>;
template class CHelpDialogImpl<CSearchHelpDialog, 154>;
