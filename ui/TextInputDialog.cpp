/*
 * Runs a modal prompt for one line of text, with a caller-chosen caption and label. The edit
 * starts with the given text fully selected. OK is enabled only while the text is not empty, and
 * m_text takes the edited text only when OK closes the dialog.
 */
#include "TextInputDialog.h"

#include "WindowUtil.h"

CTextInputDialog::CTextInputDialog(const CString& caption, const CString& label, const CString& text)
    : m_caption(caption), m_label(label), m_text(text)
{
}

LRESULT CTextInputDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    SetWindowText(m_caption);
    SetDlgItemText(IDC_LABEL, m_label);
    // Raises EN_CHANGE, which sets OK's state for the initial text.
    SetDlgItemText(IDC_TEXT, m_text);
    HWND edit = GetDlgItem(IDC_TEXT);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    ::SetFocus(edit);
    // Returns FALSE because focus was already set to the edit; TRUE would let the dialog pick the
    // focus.
    return FALSE;
}

LRESULT CTextInputDialog::OnTextChange(WORD, WORD, HWND, BOOL&)
{
    ::EnableWindow(GetDlgItem(IDOK), ::GetWindowTextLengthW(GetDlgItem(IDC_TEXT)) > 0);
    return 0;
}

LRESULT CTextInputDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    // Enter on an empty field lands here too, and does nothing.
    const CString text = zel::GetWindowText(GetDlgItem(IDC_TEXT));
    if (text.IsEmpty()) return 0;
    m_text = text;
    EndDialog(IDOK);
    return 0;
}

LRESULT CTextInputDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}
