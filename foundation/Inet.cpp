#include "Inet.h"

#include <process.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

// How long the caller waits for connecting and sending, and how long WinInet
// may wait on the network for one step.
const DWORD kWaitMilliseconds = 5000;
const DWORD kComponentSize = 512;
const DWORD kChunkSize = 4096;

bool IsSignalled(HANDLE event)
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// Wine's requests do not take the receive limit over from their session.
void SetTimeouts(HINTERNET handle)
{
    DWORD limit = kWaitMilliseconds;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(handle, option, &limit, sizeof limit);
}

} // namespace

bool CInet::Get(const std::string& requestUrl, HANDLE cancel)
{
    url = requestUrl;
    response.clear();
    timedOut = false;
    httpStatus = 0;

    char scheme[kComponentSize], host[kComponentSize], path[kComponentSize], extra[kComponentSize];
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszScheme = scheme;
    parts.dwSchemeLength = kComponentSize;
    parts.lpszHostName = host;
    parts.dwHostNameLength = kComponentSize;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = kComponentSize;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = kComponentSize;
    if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return false;
    // Only the web's two schemes, in any letter case; anything else is refused before any traffic.
    if (_stricmp(scheme, "https") == 0) {
        job_.secure = true;
    } else if (_stricmp(scheme, "http") == 0) {
        job_.secure = false;
    } else {
        return false;
    }
    job_.host = host;
    job_.object = std::string(path) + extra;
    job_.port = parts.nPort ? parts.nPort : (job_.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);

    DWORD state = 0;
    if (!InternetGetConnectedState(&state, 0)) return false;
    session_.Reset(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session_.IsValid()) return false;
    // Closing a handle that another thread may be about to use could close
    // one that WinInet has handed out again meanwhile, and under Wine it does
    // not end a blocked send anyway. So the caller closes nothing while the
    // worker runs: WinInet's own limits bound each of the worker's steps, and
    // with them the join below.
    SetTimeouts(session_.Get());
    job_.session = session_.Get();

    abandoned_ = false;
    bool result = false;
    CHandleOwner thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, 0, nullptr)));
    if (thread.IsValid()) {
        HANDLE waits[] = {cancel, thread.Get()};
        DWORD wait = WaitForMultipleObjects(2, waits, FALSE, kWaitMilliseconds);
        if (wait == WAIT_OBJECT_0 + 1 && request_.IsValid()) result = ReadBody(cancel);
        if (wait == WAIT_TIMEOUT) timedOut = true;
        abandoned_ = true;
        WaitForSingleObject(thread.Get(), INFINITE);
    }
    request_.Reset();
    connection_.Reset();
    session_.Reset();
    job_.session = nullptr;
    return result;
}

bool CInet::ReadBody(HANDLE cancel)
{
    DWORD size = sizeof httpStatus;
    HttpQueryInfoW(request_.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &httpStatus, &size, nullptr);
    try {
        char chunk[kChunkSize];
        for (;;) {
            // A read waits until its whole chunk has arrived, which a server
            // sending a byte now and then stretches without end; asking what
            // has arrived first waits only for the next byte (or WinInet's
            // limit), so that the cancel event is seen between arrivals.
            DWORD available = 0;
            if (!InternetQueryDataAvailable(request_.Get(), &available, 0, 0) || IsSignalled(cancel)) return false;
            DWORD read = 0;
            const DWORD wanted = available == 0 || available > sizeof chunk ? sizeof chunk : available;
            if (!InternetReadFile(request_.Get(), chunk, wanted, &read) || IsSignalled(cancel)) return false;
            if (read == 0) return true;
            if (read > maxResponseSize - response.size()) return false;
            response.append(chunk, read);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

unsigned __stdcall CInet::ThreadProc(void* self)
{
    try {
        auto* inet = static_cast<CInet*>(self);
        inet->SendRequest(inet->job_);
    } catch (...) {
        // The caller sees no request handle and fails the transfer.
    }
    return 0;
}

void CInet::SendRequest(Job job)
{
    if (abandoned_) return;
    CInternetHandle connection(
        InternetConnectA(job.session, job.host.c_str(), job.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection.IsValid() || abandoned_) return;
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RESYNCHRONIZE;
    if (job.secure) flags |= INTERNET_FLAG_SECURE;
    CInternetHandle request(
        HttpOpenRequestA(connection.Get(), "GET", job.object.c_str(), "HTTP/1.0", "", nullptr, flags, 0));
    if (!request.IsValid() || abandoned_) return;
    SetTimeouts(request.Get());
    if (!HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0)) return;
    connection_ = std::move(connection);
    request_ = std::move(request);
}
