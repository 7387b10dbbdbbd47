// CStatusProgress: the worker's side of the progress dialog: status text,
// messages and flags, each shared value under one lock, plus the worker
// thread itself. The dialog (StatusProgressDialog.h) adds the window.
#pragma once

#include "CriticalSection.h"
#include "HandleOwner.h"
#include "ThreadProgress.h"

#include <atomic>

class CStatusProgress : public IThreadProgress {
public:
    CStatusProgress() = default;
    ~CStatusProgress() override;
    CStatusProgress(const CStatusProgress&) = delete;
    CStatusProgress& operator=(const CStatusProgress&) = delete;

    zel::CError GetMessages() const override;
    bool IsFailed() const override;
    void AddMessage(const CString& text) override;
    void SetFailed(bool failed) override;
    void SetStatusText(const CString& text) override;
    bool IsCancelRequested() const override;

protected:
    CString GetStatusText() const;
    // Failed, with the text in front of the messages (also while the worker writes its own).
    void Fail(const CString& text);
    void RequestCancel() { m_cancelRequested = true; }
    void WithdrawCancel() { m_cancelRequested = false; }

    // Starts the worker; false when no thread could be had.
    bool StartWorker(unsigned(__stdcall* main)(void*), void* argument);
    bool IsWorkerRunning() const;
    // Waits for the worker to end without a time limit, keeping the thread's
    // windows alive meanwhile, then closes its handle.
    void JoinWorker();

private:
    mutable CCriticalSection m_lock;
    zel::CError m_messages;
    bool m_failed = false;
    CString m_statusText;
    // Written by the user-interface thread, polled by the worker.
    std::atomic<bool> m_cancelRequested{false};
    CHandleOwner m_thread;
};
