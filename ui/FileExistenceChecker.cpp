#include "FileExistenceChecker.h"

#include "ComError.h"
#include "Text.h"

#include <process.h>
#include <shlwapi.h>

namespace {

HANDLE CreateManualResetEvent()
{
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) throw _com_error(HRESULT_FROM_WIN32(::GetLastError()));
    return event;
}

} // namespace

CFileExistenceChecker::CFileExistenceChecker()
    : m_workEvent(CreateManualResetEvent()), m_quitEvent(CreateManualResetEvent())
{
    m_thread.Reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, 0, nullptr)));
}

CFileExistenceChecker::~CFileExistenceChecker()
{
    if (m_thread.IsValid()) {
        ::SetEvent(m_quitEvent.Get());
        ::WaitForSingleObject(m_thread.Get(), INFINITE);
    }
}

void CFileExistenceChecker::Request(const CString& path)
{
    const CString key = zel::LowerCase(path);
    if (key.IsEmpty()) return;
    m_requested.insert(key);
    CLock lock(m_queueLock);
    m_queue.push_back(key);
    ::SetEvent(m_workEvent.Get());
}

bool CFileExistenceChecker::IsRequested(const CString& path) const
{
    return m_requested.count(zel::LowerCase(path)) != 0;
}

bool CFileExistenceChecker::TakeResults(std::map<CString, bool>& results)
{
    results.clear();
    {
        CLock lock(m_resultsLock);
        results.swap(m_results);
    }
    return !results.empty();
}

unsigned __stdcall CFileExistenceChecker::ThreadProc(void* argument)
{
    // A failure ends the worker silently: later requests stay unanswered and
    // their rows keep their normal colours.
    try {
        static_cast<CFileExistenceChecker*>(argument)->Run();
    } catch (...) {
    }
    return 0;
}

void CFileExistenceChecker::Run()
{
    const HANDLE events[] = {m_quitEvent.Get(), m_workEvent.Get()};
    for (;;) {
        if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        std::vector<CString> batch;
        {
            CLock lock(m_queueLock);
            batch.swap(m_queue);
            ::ResetEvent(m_workEvent.Get());
        }
        for (const CString& path : batch) {
            // A folder counts as existing.
            const bool exists = ::PathFileExistsW(path.GetString()) || ::PathIsDirectoryW(path.GetString());
            {
                CLock lock(m_resultsLock);
                m_results[path] = exists;
            }
            if (::WaitForSingleObject(m_quitEvent.Get(), 0) == WAIT_OBJECT_0) return;
        }
    }
}
