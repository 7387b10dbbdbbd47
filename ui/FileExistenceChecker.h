// CFileExistenceChecker: tests on a worker thread whether the files of the
// list's rows exist, each lower-cased path once per run, so that the list
// never touches the disk while it paints. The list takes the answers on its
// timer.
#pragma once

#include "CString.h"
#include "CriticalSection.h"
#include "HandleOwner.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CFileExistenceChecker {
public:
    // Whether the file or folder at a lower-case path exists.
    using ExistsFunction = std::function<bool(const CString& path)>;

    // Starts the worker on the system's test; throws _com_error when its
    // events cannot be made.
    CFileExistenceChecker();
    explicit CFileExistenceChecker(ExistsFunction exists);
    // Ends the worker after the path it is testing and waits a bounded time
    // for it: a test that never returns (a lost network drive) holds only
    // the worker, which keeps its own state.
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
    // What the worker touches, shared with it.
    struct CWork {
        explicit CWork(ExistsFunction exists);
        void ThreadProc();
        void Run();

        ExistsFunction exists;
        std::map<CString, bool> results;
        std::vector<CString> queue;
        CHandleOwner workEvent;
        CHandleOwner quitEvent;
        CCriticalSection queueLock;
        CCriticalSection resultsLock;
    };

    std::shared_ptr<CWork> m_work;
    std::set<CString> m_requested;
    CHandleOwner m_thread;
};
