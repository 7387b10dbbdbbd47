// A small HTTP server on 127.0.0.1 for tests: it serves each connection with
// the test's handler on its own thread and stops by itself after its lifetime.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <windows.h>

class LocalHttpServer {
public:
    // Gets the connected socket and the request head (up to the blank line).
    using Handler = std::function<void(LocalHttpServer& server, SOCKET client, const std::string& request)>;

    explicit LocalHttpServer(Handler handler, DWORD lifetimeMilliseconds = 30000);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    unsigned short Port() const { return port_; }
    int Connections() const { return connections_; }
    std::string LastRequest() const;
    // Waits up to the given time; false as soon as the server is stopping.
    bool Pause(DWORD milliseconds) const;

    static bool SendAll(SOCKET client, const std::string& bytes);
    // A complete response with a Content-Length header.
    static std::string Response(int status, const std::string& body);
    // The path of a request head ("GET /path HTTP/1.0" gives "/path").
    static std::string RequestPath(const std::string& request);

private:
    static DWORD WINAPI Run(void* self);
    void Serve(SOCKET client);

    Handler handler_;
    DWORD lifetime_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
};

// Wine's WinInet honours the proxy variables of the environment; a client
// under test clears them to reach the local server.
void ClearProxyVariables();
