// CMessageLoop: the thread's message loop. Message filters see every message
// before it is translated and dispatched (the last one added first) and may
// consume it; idle handlers run whenever the queue has run empty. An
// exception that a window procedure kept (WindowBoundary.h) is rethrown
// from Run after the dispatch that raised it, which ends the loop.
#pragma once

#include <windows.h>

#include <vector>

namespace WTL {

class CMessageFilter {
public:
    virtual BOOL PreTranslateMessage(MSG* message) = 0;

protected:
    ~CMessageFilter() = default;
};

class CIdleHandler {
public:
    virtual BOOL OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

class CMessageLoop {
public:
    virtual ~CMessageLoop() = default;

    BOOL AddMessageFilter(CMessageFilter* filter);
    BOOL RemoveMessageFilter(CMessageFilter* filter);
    BOOL AddIdleHandler(CIdleHandler* handler);
    BOOL RemoveIdleHandler(CIdleHandler* handler);

    // Runs until WM_QUIT and returns its exit code.
    int Run();

    virtual BOOL PreTranslateMessage(MSG* message);
    // idleCount counts the idle calls since the last message; false: no more.
    virtual BOOL OnIdle(int idleCount);
    // Messages after which the idle handlers need not run again.
    static BOOL IsIdleMessage(const MSG* message);

    MSG m_msg = {};

private:
    std::vector<CMessageFilter*> m_filters;
    std::vector<CIdleHandler*> m_idleHandlers;
};

} // namespace WTL

using WTL::CIdleHandler;
using WTL::CMessageFilter;
using WTL::CMessageLoop;
