/*
 * Creates the modeless panel from its template on Show, and the dialog's init handler then centres
 * it and sets caption and text; the destructor destroys any live window.
 */
#include "MessagePanel.h"

CMessagePanel::CMessagePanel(const CString& text, const CString& caption) : m_text(text), m_caption(caption) {}

CMessagePanel::~CMessagePanel()
{
    if (IsWindow()) DestroyWindow();
}

void CMessagePanel::Show(HWND owner)
{
    // A second Show rebuilds the window instead of leaving two panels.
    if (IsWindow()) DestroyWindow();
    if (!Create(owner)) return;
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

LRESULT CMessagePanel::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    SetWindowText(m_caption);
    SetDlgItemText(IDC_TEXT, m_text);
    return TRUE;
}
