/*
 * Asks whether an existing file may be replaced and stores the chosen button in m_answer, which
 * the caller reads after DoModal returns. OnInitDialog fills the texts; for a single file it moves
 * Yes and No into the two right-hand places and removes Yes to All and Cancel. OnAnswer and
 * OnSysCommand both end through End, so every way out stores an answer first.
 */
#include "ConfirmFileOperationDialog.h"

#include "TextTable.h"

CConfirmFileOperationDialog::CConfirmFileOperationDialog(const CString& question, const CString& caption,
                                                         bool severalFiles)
    : m_question(question), m_caption(caption), m_severalFiles(severalFiles)
{
}

INT_PTR CConfirmFileOperationDialog::DoModal(HWND owner)
{
    // The base's result is dropped because End always ends the dialog with 0; the buttons, Escape
    // and the close box each store an answer before that.
    ATL::CDialogImpl<CConfirmFileOperationDialog>::DoModal(owner);
    return 0;
}

LRESULT CConfirmFileOperationDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    SendDlgItemMessage(IDC_QUESTION_ICON, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_QUESTION)), 0);
    SetDlgItemText(IDC_QUESTION, m_question);
    SetWindowText(m_caption);
    SetDlgItemText(IDYES, texts[99][5]);
    SetDlgItemText(IDC_YES_TO_ALL, texts[99][6]);
    SetDlgItemText(IDNO, texts[99][7]);
    SetDlgItemText(IDCANCEL, texts[99][8]);
    if (!m_severalFiles) {
        // Yes and No take the two right-hand places.
        RECT noPlace = {};
        RECT cancelPlace = {};
        ::GetWindowRect(GetDlgItem(IDNO), &noPlace);
        ::GetWindowRect(GetDlgItem(IDCANCEL), &cancelPlace);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&noPlace), 2);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&cancelPlace), 2);
        ::SetWindowPos(GetDlgItem(IDYES), nullptr, noPlace.left, noPlace.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(GetDlgItem(IDNO), nullptr, cancelPlace.left, cancelPlace.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::DestroyWindow(GetDlgItem(IDC_YES_TO_ALL));
        ::DestroyWindow(GetDlgItem(IDCANCEL));
    }
    return TRUE;
}

LRESULT CConfirmFileOperationDialog::OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // The close box keeps the file; Escape (IDCANCEL) stops the whole move.
    if ((wParam & 0xFFF0) != SC_CLOSE) {
        bHandled = FALSE;
        return 0;
    }
    End(ANSWER_NO);
    return 0;
}

LRESULT CConfirmFileOperationDialog::OnAnswer(WORD, WORD id, HWND, BOOL&)
{
    switch (id) {
    case IDYES: End(ANSWER_YES); break;
    case IDC_YES_TO_ALL: End(ANSWER_YES_TO_ALL); break;
    // Holding Shift while choosing No turns it into No to All; GetKeyState sets the high bit while
    // the key is down, which makes the value negative.
    case IDNO: End(::GetKeyState(VK_SHIFT) < 0 ? ANSWER_NO_TO_ALL : ANSWER_NO); break;
    default: End(ANSWER_CANCEL); break;
    }
    return 0;
}

void CConfirmFileOperationDialog::End(CAnswer answer)
{
    m_answer = answer;
    EndDialog(0);
}
