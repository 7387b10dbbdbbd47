// CFileExistenceChecker: tests on a worker thread whether the files of the
// list's rows exist, each lower-cased path once per run, so that the list
// never touches the disk while it paints. The list takes the answers on its
// timer.
#pragma once

#include "CString.h"
#include "CriticalSection.h"
#include "HandleOwner.h"

#include <map>
#include <set>
#include <vector>

class CFileExistenceChecker {
public:
    // Starts the worker; throws _com_error when its events cannot be made.
    CFileExistenceChecker();
    // Ends the worker after the path it is testing, and waits for it.
    ~CFileExistenceChecker();
    CFileExistenceChecker(const CFileExistenceChecker&) = delete;
    CFileExistenceChecker& operator=(const CFileExistenceChecker&) = delete;

    // Queues the path; the caller asks IsRequested first. An empty path is ignored.
    void Request(const CString& path);
    bool IsRequested(const CString& path) const;
    // Moves the answers not yet taken (lower-case path to exists) into the
    // emptied map; true when there were any.
    bool TakeResults(std::map<CString, bool>& results);

private:
    static unsigned __stdcall ThreadProc(void* argument);
    void Run();

    std::map<CString, bool> m_results;
    std::vector<CString> m_queue;
    std::set<CString> m_requested;
    CHandleOwner m_thread;
    CHandleOwner m_workEvent;
    CHandleOwner m_quitEvent;
    CCriticalSection m_queueLock;
    CCriticalSection m_resultsLock;
};
