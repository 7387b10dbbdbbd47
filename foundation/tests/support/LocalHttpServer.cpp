/*
 * Listens on a loopback port chosen by the system and serves connections one at a time on one
 * background thread. Run accepts each connection, Serve reads the request head and records it
 * under the mutex, the test's handler answers on the socket, and Run closes the socket after the
 * handler returns. The stop event is shared by the destructor, Run's loop and Pause, so a handler
 * that waits through Pause returns early once the server is being destroyed.
 */
#include "LocalHttpServer.h"

#include <ws2tcpip.h>

#include <stdexcept>
#include <stdlib.h>

LocalHttpServer::LocalHttpServer(Handler handler, DWORD lifetimeMilliseconds)
    : handler_(std::move(handler)), lifetime_(lifetimeMilliseconds)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // The zeroed address leaves port 0, so the system picks a free port; getsockname then reads
    // back which one it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (!stop_ || !thread_) throw std::runtime_error("cannot start the test server");
}

LocalHttpServer::~LocalHttpServer()
{
    SetEvent(stop_);
    // The event is set first so that Run's loop and any Pause in a handler return, letting the
    // thread finish before the handles and socket it uses are closed.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(stop_);
    closesocket(listener_);
    WSACleanup();
}

std::string LocalHttpServer::LastRequest() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}

bool LocalHttpServer::Pause(DWORD milliseconds) const
{
    return WaitForSingleObject(stop_, milliseconds) == WAIT_TIMEOUT;
}

bool LocalHttpServer::SendAll(SOCKET client, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        int n = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string LocalHttpServer::Response(int status, const std::string& body)
{
    return "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string LocalHttpServer::RequestPath(const std::string& request)
{
    // For "GET /a HTTP/1.0" start is 3 and end is 6, giving substr(4, 2), "/a"; with no second
    // space the rest of the text is returned.
    const size_t start = request.find(' ');
    if (start == std::string::npos) return std::string();
    const size_t end = request.find(' ', start + 1);
    return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

DWORD WINAPI LocalHttpServer::Run(void* self)
{
    auto* server = static_cast<LocalHttpServer*>(self);
    ULONGLONG end = GetTickCount64() + server->lifetime_;
    while (server->Pause(0) && GetTickCount64() < end) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(server->listener_, &readable);
        timeval wait = {0, 50 * 1000};
        // The 50 ms select lets the loop check the stop event and the lifetime again instead of
        // blocking in accept.
        if (select(0, &readable, nullptr, nullptr, &wait) != 1) continue;
        SOCKET client = accept(server->listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        ++server->connections_;
        server->Serve(client);
        closesocket(client);
    }
    return 0;
}

void LocalHttpServer::Serve(SOCKET client)
{
    std::string request;
    char buffer[1024];
    // Reads until the blank line that ends the head, or up to about 64 KiB; a peer silent for 5
    // seconds or a closed connection ends the call without running the handler.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(client, &readable);
        timeval wait = {5, 0};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1) return;
        int n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRequest_ = request;
    }
    handler_(*this, client, request);
}

void ClearProxyVariables()
{
    // Each name is cleared in the process environment and in the C runtime's copy, which getenv
    // reads; an empty value given to _wputenv_s removes the variable.
    for (const wchar_t* name : {L"http_proxy", L"https_proxy", L"HTTP_PROXY", L"HTTPS_PROXY", L"all_proxy", L"ALL_PROXY"}) {
        SetEnvironmentVariableW(name, nullptr);
        _wputenv_s(name, L"");
    }
}
