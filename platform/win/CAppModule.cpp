/*
 * Keeps the module handle and a mutex-guarded map from thread id to message loop. Adding and
 * removing act on the calling thread, while lookups may name any thread.
 */
#include "CAppModule.h"

namespace WTL {

HRESULT CAppModule::Init(HINSTANCE instance)
{
    m_instance = instance;
    return S_OK;
}

void CAppModule::Term()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_loops.clear();
    m_instance = nullptr;
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* loop)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // emplace does not overwrite, so a second loop on the same thread is refused.
    return m_loops.emplace(::GetCurrentThreadId(), loop).second;
}

BOOL CAppModule::RemoveMessageLoop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_loops.erase(::GetCurrentThreadId()) != 0;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_loops.find(threadId);
    return found == m_loops.end() ? nullptr : found->second;
}

} // namespace WTL
