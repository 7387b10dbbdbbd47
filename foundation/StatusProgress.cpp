/*
 * Holds the worker's progress state, reading and writing each value under m_lock so the dialog
 * thread and the worker see whole values. It also owns the worker's thread handle; the destructor
 * joins the worker before the members go.
 */
#include "StatusProgress.h"

#include <process.h>

CStatusProgress::~CStatusProgress()
{
    JoinWorker();
}

zel::CError CStatusProgress::GetMessages() const
{
    CLock scope(m_lock);
    return m_messages;
}

bool CStatusProgress::IsFailed() const
{
    CLock scope(m_lock);
    return m_failed;
}

void CStatusProgress::AddMessage(const CString& text)
{
    CLock scope(m_lock);
    m_messages.AddHead(text);
}

void CStatusProgress::SetFailed(bool failed)
{
    CLock scope(m_lock);
    m_failed = failed;
}

void CStatusProgress::SetStatusText(const CString& text)
{
    CLock scope(m_lock);
    m_statusText = text;
}

bool CStatusProgress::IsCancelRequested() const
{
    // An atomic read, with no lock, so the worker can poll it cheaply.
    return m_cancelRequested;
}

CString CStatusProgress::GetStatusText() const
{
    CLock scope(m_lock);
    return m_statusText;
}

void CStatusProgress::Fail(const CString& text)
{
    CLock scope(m_lock);
    // Both are set under one lock, so no reader sees the failure without its message.
    m_failed = true;
    m_messages.AddHead(text);
}

bool CStatusProgress::StartWorker(unsigned(__stdcall* main)(void*), void* argument)
{
    m_thread.Reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, main, argument, 0, nullptr)));
    return m_thread.IsValid();
}

bool CStatusProgress::IsWorkerRunning() const
{
    // A zero-timeout wait that times out means the thread has not ended yet.
    return m_thread.IsValid() && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_TIMEOUT;
}

void CStatusProgress::JoinWorker()
{
    if (!m_thread.IsValid()) return;
    bool quit = false;
    WPARAM exitCode = 0;
    HANDLE thread = m_thread.Get();
    // A return of WAIT_OBJECT_0 + 1 means input arrived, which is dispatched before waiting again;
    // the thread ending, or the wait failing, ends the loop.
    while (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is held back so the pump keeps serving windows until the worker ends.
            if (message.message == WM_QUIT) {
                quit = true;
                exitCode = message.wParam;
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // Closing the handle makes IsWorkerRunning false and a later join return at once.
    m_thread.Reset();
    // The quit request belongs to the loop that waits further out.
    if (quit) ::PostQuitMessage(static_cast<int>(exitCode));
}
