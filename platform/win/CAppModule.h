// CAppModule: the application module, which knows each thread's message loop
// so that windows (the main frame) can register themselves as its filters.
#pragma once

#include "CMessageLoop.h"

#include <map>
#include <mutex>

namespace WTL {

class CAppModule {
public:
    HRESULT Init(HINSTANCE instance);
    void Term();
    HINSTANCE GetModuleInstance() const { return m_instance; }

    // One loop per thread; false when the thread has one already.
    BOOL AddMessageLoop(CMessageLoop* loop);
    BOOL RemoveMessageLoop();
    // The loop of the given thread, or null.
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

private:
    HINSTANCE m_instance = nullptr;
    mutable std::mutex m_lock;
    std::map<DWORD, CMessageLoop*> m_loops;
};

} // namespace WTL

using WTL::CAppModule;
