// A worker thread that holds its own reference to the state it works on.
// Its owner may stop waiting for it after a bound (a file, network or
// DirectShow call that never returns) and go away: the state lives on until
// the thread lets go of it, and the thread ends by itself or with the process.
#pragma once

#include "HandleOwner.h"

#include <process.h>

#include <memory>

// How long an owner waits for its thread when it ends; an owner's end is on
// the program's way out, which must stay short whatever a thread waits for.
constexpr DWORD SHARED_THREAD_STOP_WAIT_MS = 300;

template <class T>
struct CSharedThreadStart {
    std::shared_ptr<T> state;
    void (T::*run)();

    static unsigned __stdcall Entry(void* start)
    {
        std::unique_ptr<CSharedThreadStart> own(static_cast<CSharedThreadStart*>(start));
        ((*own->state).*(own->run))();
        return 0;
    }
};

// Runs (state->*run)() on a new thread; no handle when none can be started.
template <class T>
CHandleOwner StartSharedThread(const std::shared_ptr<T>& state, void (T::*run)())
{
    auto start = std::make_unique<CSharedThreadStart<T>>(CSharedThreadStart<T>{state, run});
    HANDLE thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, CSharedThreadStart<T>::Entry, start.get(), 0, nullptr));
    if (thread) start.release();
    return CHandleOwner(thread);
}
