// CStatusProgressDialog<T>: a modal dialog (template 106) that runs one job
// on a worker thread, shows the job's status line, offers Cancel and ends by
// itself when the worker has ended; the caller then reads the result (T) or
// the failure. COM is initialised on the worker, so the job may use it.
#pragma once

#include "CDialogImpl.h"
#include "ComInitializer.h"
#include "StatusProgress.h"
#include "WindowUtil.h"

#include <boost/function.hpp>

template <class T>
class CStatusProgressDialog : public ATL::CDialogImpl<CStatusProgressDialog<T>>, public CStatusProgress {
public:
    enum { IDD = 106 };
    enum { IDC_STATUS = 1004, TIMER_POLL = 1, POLL_MS = 60 };

    explicit CStatusProgressDialog(const CString& caption) : m_caption(caption) {}
    ~CStatusProgressDialog() override
    {
        JoinWorker();
        if (this->IsWindow()) this->DestroyWindow();
    }

    // Always 0; the outcome is read through IsFailed, IsCancelRequested,
    // GetMessages and GetResult.
    INT_PTR DoModal(HWND owner)
    {
        ATL::CDialogImpl<CStatusProgressDialog<T>>::DoModal(owner);
        // Normally the worker has ended already; after a failed timer it was
        // told to stop, and its result must not be read while it writes.
        JoinWorker();
        if (m_timerFailed) WithdrawCancel();
        return 0;
    }

    T GetResult() const { return m_result; }

    boost::function<T()> m_job;
    // When false, the Cancel button is hidden and ignored.
    bool m_cancellable = true;

    BEGIN_MSG_MAP(CStatusProgressDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

protected:
    virtual bool StartTimer() { return this->SetTimer(TIMER_POLL, POLL_MS) != 0; }

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        this->CenterWindow();
        this->SetWindowText(m_caption);
        m_cancelButton = this->GetDlgItem(IDCANCEL);
        m_statusControl = this->GetDlgItem(IDC_STATUS);
        ::SetWindowTextW(m_statusControl, L"");
        if (!m_cancellable) ::ShowWindow(m_cancelButton, SW_HIDE);
        try {
            if (!StartWorker(&WorkerMain, this)) throw zel::CException(L"Failed to create thread.");
            if (!StartTimer()) {
                m_timerFailed = true;
                RequestCancel();
                throw zel::CException(L"Failed to create timer.");
            }
        } catch (const zel::CException& e) {
            Fail(e.Message());
            this->EndDialog(0);
        }
        return TRUE;
    }

    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        if (wParam != TIMER_POLL) {
            bHandled = FALSE;
            return 0;
        }
        if (!IsWorkerRunning()) {
            this->KillTimer(TIMER_POLL);
            this->EndDialog(0);
            return 0;
        }
        // Only a changed text is set, so the line does not flicker.
        CString status = GetStatusText();
        if (status != zel::GetWindowText(m_statusControl)) ::SetWindowTextW(m_statusControl, status);
        return 0;
    }

    // The button, Escape and the close box: a request only; the dialog ends with the worker.
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        if (m_cancellable) RequestCancel();
        return 0;
    }

    static unsigned __stdcall WorkerMain(void* argument)
    {
        auto* self = static_cast<CStatusProgressDialog*>(argument);
        CComInitializer com;
        try {
            self->m_result = self->m_job();
        } catch (...) {
            // A job should catch its own exceptions; none may end the thread.
            self->Fail(L"An unexpected exception occurred.");
        }
        return 0;
    }

    CString m_caption;
    T m_result{};
    bool m_timerFailed = false;
    HWND m_cancelButton = nullptr;
    HWND m_statusControl = nullptr;
};
