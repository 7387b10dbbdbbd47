/*
 * Implements the thread's message loop: Run alternates idle rounds with fetching, filtering and
 * dispatching messages. Filters and idle handlers are kept in two vectors of pointers the loop
 * does not own. AddOnce keeps both vectors free of nulls and duplicates. Both vectors are walked
 * over copies, so a callback may change them while it runs.
 */
#include "CMessageLoop.h"

#include "WindowBoundary.h"

#include <algorithm>

namespace WTL {

namespace {

template <class T>
BOOL AddOnce(std::vector<T*>& list, T* item)
{
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return FALSE;
    list.push_back(item);
    return TRUE;
}

template <class T>
BOOL Remove(std::vector<T*>& list, T* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return FALSE;
    list.erase(found);
    return TRUE;
}

} // namespace

BOOL CMessageLoop::AddMessageFilter(CMessageFilter* filter) { return AddOnce(m_filters, filter); }
BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) { return Remove(m_filters, filter); }
BOOL CMessageLoop::AddIdleHandler(CIdleHandler* handler) { return AddOnce(m_idleHandlers, handler); }
BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) { return Remove(m_idleHandlers, handler); }

int CMessageLoop::Run()
{
    bool doIdle = true;
    int idleCount = 0;
    for (;;) {
        // Idle rounds repeat only while the queue stays empty and OnIdle returns true; the base
        // OnIdle returns FALSE, so it runs once per idle period.
        while (doIdle && !::PeekMessageW(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) doIdle = false;
        }
        BOOL got = ::GetMessageW(&m_msg, nullptr, 0, 0);
        // -1 is GetMessageW's error result, and 0 means WM_QUIT, whose wParam Run returns.
        if (got == -1) continue;
        if (!got) break;
        if (!PreTranslateMessage(&m_msg)) {
            ::TranslateMessage(&m_msg);
            ::DispatchMessageW(&m_msg);
        }
        ATL::RethrowWindowException();
        // Mouse moves, paints and caret blinks do not start another idle round.
        if (IsIdleMessage(&m_msg)) {
            doIdle = true;
            idleCount = 0;
        }
    }
    return static_cast<int>(m_msg.wParam);
}

BOOL CMessageLoop::PreTranslateMessage(MSG* message)
{
    // A filter may remove itself (or another) while it runs.
    const std::vector<CMessageFilter*> filters(m_filters.rbegin(), m_filters.rend());
    // The filters are walked newest first over a copy, and a filter removed by an earlier one is
    // skipped.
    for (CMessageFilter* filter : filters) {
        if (std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end()) continue;
        if (filter->PreTranslateMessage(message)) return TRUE;
    }
    return FALSE;
}

BOOL CMessageLoop::OnIdle(int)
{
    const std::vector<CIdleHandler*> handlers(m_idleHandlers);
    for (CIdleHandler* handler : handlers) handler->OnIdle();
    return FALSE;
}

BOOL CMessageLoop::IsIdleMessage(const MSG* message)
{
    switch (message->message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118: // WM_SYSTIMER, the caret's blink
        return FALSE;
    }
    return TRUE;
}

} // namespace WTL
