// CConfirmFileOperationDialog: asks whether an existing file may be replaced
// (template 159). With a single file to move it offers only Yes and No.
#pragma once

#include "CDialogImpl.h"

class CConfirmFileOperationDialog : public ATL::CDialogImpl<CConfirmFileOperationDialog> {
public:
    enum { IDD = 159 };
    enum { IDC_YES_TO_ALL = 1037, IDC_QUESTION = 1006, IDC_QUESTION_ICON = 1076 };
    enum CAnswer { ANSWER_YES = 0, ANSWER_YES_TO_ALL = 1, ANSWER_NO = 2, ANSWER_NO_TO_ALL = 3, ANSWER_CANCEL = 4 };

    CConfirmFileOperationDialog(const CString& question, const CString& caption, bool severalFiles);

    // Always 0; the answer is read through GetAnswer.
    INT_PTR DoModal(HWND owner);
    CAnswer GetAnswer() const { return m_answer; }

    BEGIN_MSG_MAP(CConfirmFileOperationDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        COMMAND_ID_HANDLER(IDYES, OnAnswer)
        COMMAND_ID_HANDLER(IDC_YES_TO_ALL, OnAnswer)
        COMMAND_ID_HANDLER(IDNO, OnAnswer)
        COMMAND_ID_HANDLER(IDCANCEL, OnAnswer)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSysCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnAnswer(WORD, WORD id, HWND, BOOL&);
    void End(CAnswer answer);

    CString m_question;
    CString m_caption;
    bool m_severalFiles;
    CAnswer m_answer = ANSWER_NO;
};
