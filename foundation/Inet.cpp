#include "Inet.h"

#include <process.h>

#include <cstring>
#include <new>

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

HINTERNET Take(HINTERNET& slot)
{
    HINTERNET handle = slot;
    slot = nullptr;
    return handle;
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
        secure_ = true;
    } else if (_stricmp(scheme, "http") == 0) {
        secure_ = false;
    } else {
        return false;
    }
    host_ = host;
    object_ = std::string(path) + extra;
    port_ = parts.nPort ? parts.nPort : (secure_ ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);

    DWORD state = 0;
    if (!InternetGetConnectedState(&state, 0)) return false;
    session_ = InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session_) return false;
    // Closing handles does not end a blocked send under Wine, so WinInet's own
    // limits bound the worker, and with it the join below.
    SetTimeouts(session_);

    abandoned_ = false;
    bool result = false;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (thread) {
        HANDLE waits[] = {cancel, thread};
        DWORD wait = WaitForMultipleObjects(2, waits, FALSE, kWaitMilliseconds);
        if (wait == WAIT_OBJECT_0 + 1 && request_) result = ReadBody(cancel);
        if (wait == WAIT_TIMEOUT) timedOut = true;
    }

    {
        CLock lock(lock_);
        abandoned_ = true;
    }
    CloseRequest();
    InternetCloseHandle(Take(session_));
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    return result;
}

bool CInet::ReadBody(HANDLE cancel)
{
    DWORD size = sizeof httpStatus;
    HttpQueryInfoW(request_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &httpStatus, &size, nullptr);
    try {
        char chunk[kChunkSize];
        for (;;) {
            DWORD read = 0;
            if (!InternetReadFile(request_, chunk, sizeof chunk, &read) || IsSignalled(cancel)) return false;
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
        static_cast<CInet*>(self)->SendRequest();
    } catch (...) {
        // The caller sees no request handle and fails the transfer.
    }
    return 0;
}

void CInet::SendRequest()
{
    HINTERNET connection = InternetConnectA(session_, host_.c_str(), port_, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!Keep(connection_, connection)) return;
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RESYNCHRONIZE;
    if (secure_) flags |= INTERNET_FLAG_SECURE;
    HINTERNET request = HttpOpenRequestA(connection, "GET", object_.c_str(), "HTTP/1.0", "", nullptr, flags, 0);
    if (request) SetTimeouts(request);
    if (!Keep(request_, request) || !HttpSendRequestW(request, nullptr, 0, nullptr, 0)) CloseRequest();
}

bool CInet::Keep(HINTERNET& slot, HINTERNET handle)
{
    if (!handle) return false;
    CLock lock(lock_);
    if (abandoned_) {
        InternetCloseHandle(handle);
        return false;
    }
    slot = handle;
    return true;
}

void CInet::CloseRequest()
{
    HINTERNET request, connection;
    {
        CLock lock(lock_);
        request = Take(request_);
        connection = Take(connection_);
    }
    if (request) InternetCloseHandle(request);
    if (connection) InternetCloseHandle(connection);
}
