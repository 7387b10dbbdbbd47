// A bounded HTTP or HTTPS server on 127.0.0.1 for the client's tests: it
// serves a fixed number of connections with a canned answer and stops by
// itself after its lifetime, whether or not anyone connected.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

class TestHttpServer {
public:
    enum class Mode { Answer, Silent };
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
    };

    // Answers every request with the response bytes (Silent: reads and never answers).
    TestHttpServer(std::string response, Mode mode = Mode::Answer, const Tls* tls = nullptr, int lifetimeSeconds = 10);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // The bytes of the last request received.
    std::string Request() const;

private:
    void Serve();

    std::string response_;
    Mode mode_;
    int lifetimeSeconds_;
    int listener_ = -1;
    int port_ = 0;
    SSL_CTX* context_ = nullptr;
    mutable std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};
