// CInet: fetches one URL over HTTP or HTTPS with WinInet, on a worker thread
// that the caller waits for at most a fixed time, abandoned at any moment
// through the caller's cancel event. Used from background threads only.
#pragma once

#include "HandleOwner.h"

#include <windows.h>

#include <wininet.h>

#include <atomic>
#include <cstddef>
#include <string>

struct CInternetHandleTraits {
    using Handle = HINTERNET;
    static bool IsValid(HINTERNET handle) { return handle != nullptr; }
    static void Close(HINTERNET handle) { ::InternetCloseHandle(handle); }
};
using CInternetHandle = CHandleOwnerT<CInternetHandleTraits>;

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
    // What the worker works from, fixed before it starts; the worker takes its
    // own copy and never reads a member that the caller changes.
    struct Job {
        HINTERNET session = nullptr;
        std::string host;
        std::string object;
        INTERNET_PORT port = 0;
        bool secure = false;
    };

    static unsigned __stdcall ThreadProc(void* self);
    void SendRequest(Job job);
    bool ReadBody(HANDLE cancel);

    Job job_;
    CInternetHandle session_;
    // Set by the worker once its request is sent; the caller touches them only
    // after the worker has ended, so each is closed once, by its owner.
    CInternetHandle connection_;
    CInternetHandle request_;
    // The caller has given up: the worker stops before its next step.
    std::atomic<bool> abandoned_{false};
};
