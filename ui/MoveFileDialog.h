// CMoveFileDialog: moves a job's files and folders on a worker thread under a
// small modal progress dialog (template 158) with Cancel. The worker asks the
// user-interface thread before replacing an existing file; the timer shows
// the question, the progress and ends the dialog once the worker has ended.
#pragma once

#include "CDialogImpl.h"
#include "Error.h"
#include "FileMover.h"

#include <atomic>
#include <vector>

class CMoveFileDialog : public ATL::CDialogImpl<CMoveFileDialog> {
public:
    enum { IDD = 158 };
    enum { IDC_PROGRESS = 1018, IDC_STATUS = 1004, TIMER_POLL = 1, POLL_MS = 60, MARQUEE_MS = 30 };
    typedef CConfirmFileOperationDialog::CAnswer CAnswer;

    explicit CMoveFileDialog(const std::vector<CMoveFileEntry>& job);
    ~CMoveFileDialog();
    CMoveFileDialog(const CMoveFileDialog&) = delete;
    CMoveFileDialog& operator=(const CMoveFileDialog&) = delete;

    // Owned by the window active when it starts; always 0.
    INT_PTR DoModal(HWND owner = ::GetActiveWindow());
    CMoveFileResult GetResult() const { return m_mover.GetResult(); }
    // Empty when all went well or the user cancelled.
    zel::CError GetMessages() const { return m_messages; }

    // Stands in for MoveFileWithProgressW (tests drive progress and cancel).
    void SetMovePrimitive(CFileMover::MovePrimitive move) { m_mover.SetMovePrimitive(move); }

    static unsigned __stdcall MoveThreadProc(void* argument);

    BEGIN_MSG_MAP(CMoveFileDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    // Worker side of the question handshake.
    CAnswer Ask(CFileMover::Question question, const CString& name, bool severalFiles);
    // User-interface side: shows the question and hands the answer over.
    void Answer(int textId, CAnswer& answer);
    void ShowProgress();
    bool HasWorkerEnded() const;
    void JoinWorker();

    std::atomic<bool> m_cancelRequested{false};
    CFileMover m_mover;
    zel::CError m_messages;

    // Written by the worker before it sets a question event.
    CString m_questionName;
    bool m_severalFiles = false;
    // Written by the user-interface thread before it sets the answer event.
    CAnswer m_replaceAnswer = CConfirmFileOperationDialog::ANSWER_NO;
    CAnswer m_readOnlyAnswer = CConfirmFileOperationDialog::ANSWER_NO;
    HANDLE m_replaceQuestion;
    HANDLE m_readOnlyQuestion;
    HANDLE m_answerEvent;
    // Set while the window goes away, so a question still on screen hands over a cancel.
    bool m_destroying = false;
    HANDLE m_worker = nullptr;
};
