// CInet: fetches one URL over HTTP or HTTPS with WinInet, on a worker thread
// that the caller waits for at most a fixed time, abandoned at any moment
// through the caller's cancel event. Used from background threads only.
#pragma once

#include "CriticalSection.h"

#include <windows.h>

#include <wininet.h>

#include <cstddef>
#include <string>

class CInet {
public:
    CInet() = default;
    virtual ~CInet() = default;
    CInet(const CInet&) = delete;
    CInet& operator=(const CInet&) = delete;

    // True only when the whole body was read into response. The status code
    // is left for the caller to judge.
    bool Get(const std::string& url, HANDLE cancel);

    std::string url;
    std::string response;
    // Connecting and sending did not finish within the wait.
    bool timedOut = false;
    // The last response's status code, 0 when none was received.
    DWORD httpStatus = 0;
    // A longer body fails the transfer.
    size_t maxResponseSize = 32 * 1024 * 1024;

private:
    static unsigned __stdcall ThreadProc(void* self);
    void SendRequest();
    // Keeps a handle the worker just opened, or closes it when the caller has
    // given up on the transfer.
    bool Keep(HINTERNET& slot, HINTERNET handle);
    // Closes the connection and request handles; each is taken under the lock,
    // so whichever thread comes first closes it, once.
    void CloseRequest();
    bool ReadBody(HANDLE cancel);

    // The parts of url, split before any traffic.
    std::string host_;
    std::string object_;
    INTERNET_PORT port_ = 0;
    bool secure_ = false;

    HINTERNET session_ = nullptr;
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
    bool abandoned_ = false;
    CCriticalSection lock_;
};
