#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point end)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitReadable(int fd, Clock::time_point end)
{
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, MillisecondsLeft(end)) == 1;
}

// The request is complete after its header and as many body bytes as its
// Content-Length, plus the line end the client sends after a form body.
bool Complete(const std::string& request)
{
    size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    size_t length = request.find("Content-Length: ");
    if (length == std::string::npos || length > end)
        return true;
    size_t body = std::stoul(request.substr(length + 16));
    return request.size() >= end + 4 + body + 2;
}

} // namespace

TestHttpServer::TestHttpServer(std::string response, Mode mode, const Tls* tls, int lifetimeSeconds)
    : response_(std::move(response)), mode_(mode), lifetimeSeconds_(lifetimeSeconds)
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server cannot listen");
    port_ = ntohs(address.sin_port);
    if (tls) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (!context_ || SSL_CTX_use_certificate_chain_file(context_, tls->certificateFile.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(context_, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("test server cannot load its certificate");
    }
    thread_ = std::thread(&TestHttpServer::Serve, this);
}

TestHttpServer::~TestHttpServer()
{
    thread_.join();
    close(listener_);
    SSL_CTX_free(context_);
}

std::string TestHttpServer::Request() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
}

void TestHttpServer::Serve()
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(lifetimeSeconds_);
    if (!WaitReadable(listener_, end))
        return;
    int peer = accept(listener_, nullptr, nullptr);
    if (peer < 0)
        return;
    SSL* ssl = nullptr;
    if (context_) {
        ssl = SSL_new(context_);
        SSL_set_fd(ssl, peer);
        timeval limit{lifetimeSeconds_, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            close(peer);
            return;
        }
    }
    std::string request;
    char piece[4096];
    while (!Complete(request) && (ssl || WaitReadable(peer, end))) {
        int count = ssl ? SSL_read(ssl, piece, sizeof piece) : static_cast<int>(recv(peer, piece, sizeof piece, 0));
        if (count <= 0)
            break;
        request.append(piece, count);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = request;
    }
    if (mode_ == Mode::Answer) {
        for (size_t sent = 0; sent < response_.size();) {
            int count = ssl ? SSL_write(ssl, response_.data() + sent, static_cast<int>(response_.size() - sent))
                            : static_cast<int>(send(peer, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL));
            if (count <= 0)
                break;
            sent += count;
        }
        if (ssl)
            SSL_shutdown(ssl);
    } else {
        // Silent: hold the connection open until the client gives up or the lifetime ends.
        while (WaitReadable(peer, end) && recv(peer, piece, sizeof piece, 0) > 0) {
        }
    }
    shutdown(peer, SHUT_WR);
    SSL_free(ssl);
    close(peer);
}
