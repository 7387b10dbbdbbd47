// A bounded HTTP or HTTPS server on 127.0.0.1 for the client's tests: it
// serves a fixed number of connections with canned answers and stops by
// itself after its lifetime, whether or not anyone connected (or sooner, when
// it is destroyed).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

class TestHttpServer {
public:
    enum class Mode { Answer, Silent };
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
    };
    // How slowly the server works: it waits before reading the request, and
    // sends its answer in pieces with a pause after each (zeros: no pauses,
    // the whole answer at once).
    struct Pace {
        int readDelayMs;
        size_t pieceBytes;
        int pieceDelayMs;
    };
    // The answer to a request (its whole bytes).
    using Responder = std::function<std::string(const std::string& request)>;

    // Answers one request with the response bytes (Silent: reads and never answers).
    TestHttpServer(std::string response, Mode mode = Mode::Answer, const Tls* tls = nullptr, int lifetimeSeconds = 10,
                   Pace pace = {0, 0, 0});
    // Answers up to connections requests, each with what the responder gives.
    TestHttpServer(Responder responder, int connections, const Tls* tls = nullptr, int lifetimeSeconds = 10,
                   Pace pace = {0, 0, 0});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // The bytes of the last request received.
    std::string Request() const;
    // The request lines ("GET /path HTTP/1.0") received so far, in order.
    std::vector<std::string> RequestLines() const;
    // The path and query of a request.
    static std::string Target(const std::string& request);

private:
    void Start(const Tls* tls);
    void Serve();
    void ServeOne(int peer, std::chrono::steady_clock::time_point end);

    Responder responder_;
    Mode mode_;
    int connections_;
    int lifetimeSeconds_;
    Pace pace_;
    int stop_[2] = {-1, -1};
    int listener_ = -1;
    int port_ = 0;
    SSL_CTX* context_ = nullptr;
    mutable std::mutex mutex_;
    std::string request_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};
