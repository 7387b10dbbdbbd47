/*
 * Answers existence questions off the caller's thread. Request lower-cases a path, records it,
 * queues it under queueLock and signals workEvent. The worker swaps the queue out, tests each path
 * and writes each answer into results under resultsLock. TakeResults then swaps those answers out
 * for the caller. The quit event ends the worker between tests.
 */
#include "FileExistenceChecker.h"

#include "ComError.h"
#include "SharedThread.h"
#include "Text.h"

#include <shlwapi.h>

namespace {

HANDLE CreateManualResetEvent()
{
    // Manual reset, so the event stays signalled until the worker resets it while holding the
    // queue lock.
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) throw _com_error(HRESULT_FROM_WIN32(::GetLastError()));
    return event;
}

// A folder counts as existing.
bool PathExists(const CString& path)
{
    return ::PathFileExistsW(path.GetString()) || ::PathIsDirectoryW(path.GetString());
}

} // namespace

CFileExistenceChecker::CWork::CWork(ExistsFunction exists)
    : exists(std::move(exists)), workEvent(CreateManualResetEvent()), quitEvent(CreateManualResetEvent())
{
}

CFileExistenceChecker::CFileExistenceChecker() : CFileExistenceChecker(PathExists) {}

CFileExistenceChecker::CFileExistenceChecker(ExistsFunction exists)
    : m_work(std::make_shared<CWork>(std::move(exists)))
{
    m_thread = StartSharedThread(m_work, &CWork::ThreadProc);
}

CFileExistenceChecker::~CFileExistenceChecker()
{
    if (m_thread.IsValid()) {
        ::SetEvent(m_work->quitEvent.Get());
        ::WaitForSingleObject(m_thread.Get(), SHARED_THREAD_STOP_WAIT_MS);
    }
}

void CFileExistenceChecker::Request(const CString& path)
{
    const CString key = zel::LowerCase(path);
    if (key.IsEmpty()) return;
    // m_requested is used only by this class's methods and never by the worker, so it is kept
    // outside the locks.
    m_requested.insert(key);
    CLock lock(m_work->queueLock);
    m_work->queue.push_back(key);
    ::SetEvent(m_work->workEvent.Get());
}

bool CFileExistenceChecker::IsRequested(const CString& path) const
{
    return m_requested.count(zel::LowerCase(path)) != 0;
}

bool CFileExistenceChecker::TakeResults(std::map<CString, bool>& results)
{
    // Clearing first means the swap leaves the worker with an empty map, so each answer is handed
    // over only once.
    results.clear();
    {
        CLock lock(m_work->resultsLock);
        results.swap(m_work->results);
    }
    return !results.empty();
}

void CFileExistenceChecker::CWork::ThreadProc()
{
    // A failure ends the worker silently: later requests stay unanswered and
    // their rows keep their normal colours.
    try {
        Run();
    } catch (...) {
    }
}

void CFileExistenceChecker::CWork::Run()
{
    const HANDLE events[] = {quitEvent.Get(), workEvent.Get()};
    for (;;) {
        // The quit event is listed first, so quitting wins when both events are signalled; a
        // failed wait also ends the worker.
        if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        std::vector<CString> batch;
        {
            CLock lock(queueLock);
            batch.swap(queue);
            ::ResetEvent(workEvent.Get());
        }
        for (const CString& path : batch) {
            const bool exists = this->exists(path);
            {
                CLock lock(resultsLock);
                results[path] = exists;
            }
            if (::WaitForSingleObject(quitEvent.Get(), 0) == WAIT_OBJECT_0) return;
        }
    }
}
