#include "StatusProgress.h"

#include <process.h>

namespace {

class CLockScope {
public:
    explicit CLockScope(CRITICAL_SECTION& lock) : lock_(lock) { ::EnterCriticalSection(&lock_); }
    ~CLockScope() { ::LeaveCriticalSection(&lock_); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

} // namespace

CStatusProgress::CStatusProgress()
{
    ::InitializeCriticalSection(&m_lock);
}

CStatusProgress::~CStatusProgress()
{
    JoinWorker();
    ::DeleteCriticalSection(&m_lock);
}

zel::CError CStatusProgress::GetMessages() const
{
    CLockScope scope(m_lock);
    return m_messages;
}

bool CStatusProgress::IsFailed() const
{
    CLockScope scope(m_lock);
    return m_failed;
}

void CStatusProgress::AddMessage(const CString& text)
{
    CLockScope scope(m_lock);
    m_messages.AddHead(text);
}

void CStatusProgress::SetFailed(bool failed)
{
    CLockScope scope(m_lock);
    m_failed = failed;
}

void CStatusProgress::SetStatusText(const CString& text)
{
    CLockScope scope(m_lock);
    m_statusText = text;
}

bool CStatusProgress::IsCancelRequested() const
{
    return m_cancelRequested;
}

CString CStatusProgress::GetStatusText() const
{
    CLockScope scope(m_lock);
    return m_statusText;
}

void CStatusProgress::Fail(const CString& text)
{
    CLockScope scope(m_lock);
    m_failed = true;
    m_messages.AddHead(text);
}

bool CStatusProgress::StartWorker(unsigned(__stdcall* main)(void*), void* argument)
{
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, main, argument, 0, nullptr));
    return m_thread != nullptr;
}

bool CStatusProgress::IsWorkerRunning() const
{
    return m_thread && ::WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

void CStatusProgress::JoinWorker()
{
    if (!m_thread) return;
    bool quit = false;
    WPARAM exitCode = 0;
    while (::MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                exitCode = message.wParam;
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::CloseHandle(m_thread);
    m_thread = nullptr;
    // The quit request belongs to the loop that waits further out.
    if (quit) ::PostQuitMessage(static_cast<int>(exitCode));
}
