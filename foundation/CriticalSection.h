// A Win32 critical section (reentrant) and its scoped hold.
#pragma once

#include <windows.h>

class CCriticalSection {
public:
    // Construction and destruction pair the Win32 initialise and delete calls, so a section must
    // outlive every lock taken on it.
    CCriticalSection() { InitializeCriticalSection(&section_); }
    ~CCriticalSection() { DeleteCriticalSection(&section_); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

// Enters in the constructor and leaves in the destructor, so the section is released on every path
// out of the scope, exceptions included.
class CLock {
public:
    explicit CLock(CCriticalSection& section) : section_(section) { section_.Enter(); }
    ~CLock() { section_.Leave(); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    CCriticalSection& section_;
};
