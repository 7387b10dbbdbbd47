// Runs a piece of a test on a thread of its own and gives up waiting after a
// bound: a call that hangs fails the test instead of stopping the run.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

using SharedWork = std::shared_ptr<std::function<void()>>;

inline DWORD WINAPI RunSharedWork(void* reference)
{
    std::unique_ptr<SharedWork> own(static_cast<SharedWork*>(reference));
    (**own)();
    return 0;
}

// True when work ended within milliseconds. On a timeout the thread is left
// running with its own reference to work.
inline bool RunsWithin(DWORD milliseconds, std::function<void()> work)
{
    auto reference = std::make_unique<SharedWork>(std::make_shared<std::function<void()>>(std::move(work)));
    HANDLE thread = CreateThread(nullptr, 0, RunSharedWork, reference.get(), 0, nullptr);
    if (!thread) return false;
    reference.release();
    bool ended = WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}
