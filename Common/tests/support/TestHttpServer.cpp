/*
 * Runs a small HTTP or HTTPS server on loopback, on its own thread, for the client tests. Start
 * binds a free port, loads the certificate when TLS is asked for, and launches Serve, which
 * accepts up to the given number of connections before one shared deadline. ServeOne reads each
 * request until Complete judges it whole and records it under the mutex for Request and
 * RequestLines. It then sends the response in paced pieces or, in Silent mode, holds the
 * connection. The destructor writes to the stop pipe to wake a waiting Serve and joins the thread
 * before closing descriptors.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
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
    // Clamped at 0 because a negative poll timeout would wait forever.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// True when fd became readable before the end; false at the end or when the
// stop descriptor (-1 for none) fired.
bool WaitReadable(int fd, Clock::time_point end, int stop = -1)
{
    pollfd waits[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    // Hang-up and error count as readable so the next read sees end of file or the error; a fired
    // stop pipe wins over pending data.
    return poll(waits, stop < 0 ? 1 : 2, MillisecondsLeft(end)) > 0 && (waits[0].revents & (POLLIN | POLLHUP | POLLERR))
        && !(waits[1].revents & POLLIN);
}

// The request is complete after its header and as many body bytes as its
// Content-Length, plus the line end the client sends after a form body.
bool Complete(const std::string& request)
{
    // E.g. a header whose blank line starts at 40, with Content-Length: 11, is complete from 40 +
    // 4 + 11 + 2 = 57 bytes.
    size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    size_t length = request.find("Content-Length: ");
    // A Content-Length text found only past the header is not taken as one.
    if (length == std::string::npos || length > end)
        return true;
    // 16 is the length of "Content-Length: "; stoul reads the digits and stops at the line end.
    size_t body = std::stoul(request.substr(length + 16, 20));
    return request.size() >= end + 4 + body + 2;
}

} // namespace

// A fixed response answers any request, for one connection only.
TestHttpServer::TestHttpServer(std::string response, Mode mode, const Tls* tls, int lifetimeSeconds, Pace pace)
    : responder_([response](const std::string&) { return response; }), mode_(mode), connections_(1),
      lifetimeSeconds_(lifetimeSeconds), pace_(pace)
{
    Start(tls);
}

// The responder builds each answer from the request, for several connections, always in Answer
// mode.
TestHttpServer::TestHttpServer(Responder responder, int connections, const Tls* tls, int lifetimeSeconds, Pace pace)
    : responder_(std::move(responder)), mode_(Mode::Answer), connections_(connections),
      lifetimeSeconds_(lifetimeSeconds), pace_(pace)
{
    Start(tls);
}

void TestHttpServer::Start(const Tls* tls)
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the kernel pick a free port, which getsockname then reports.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || pipe(stop_) != 0)
        throw std::runtime_error("test server cannot listen");
    port_ = ntohs(address.sin_port);
    // The context is ready before the thread starts, so ServeOne can tell TLS from plain HTTP by
    // whether it is set.
    if (tls) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (!context_ || SSL_CTX_use_certificate_chain_file(context_, tls->certificateFile.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(context_, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("test server cannot load its certificate");
    }
    // The thread starts last, once every field it reads is set.
    thread_ = std::thread(&TestHttpServer::Serve, this);
}

TestHttpServer::~TestHttpServer()
{
    // Wakes a server still waiting for a connection that will not come.
    if (write(stop_[1], "x", 1) != 1) {
    }
    // Joined before closing, so the thread never uses a closed descriptor.
    thread_.join();
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
    // SSL_CTX_free does nothing for a null context, the plain HTTP case.
    SSL_CTX_free(context_);
}

std::string TestHttpServer::Request() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
}

std::vector<std::string> TestHttpServer::RequestLines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
}

std::string TestHttpServer::Target(const std::string& request)
{
    size_t start = request.find(' ');
    size_t end = request.find(' ', start + 1);
    // E.g. "GET /a HTTP/1.0" gives "/a"; fewer than two spaces give an empty string.
    return start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
}

void TestHttpServer::Serve()
{
    // One deadline covers all connections together, not each one.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(lifetimeSeconds_);
    for (int served = 0; served < connections_; ++served) {
        // Stops at the deadline or when the destructor writes to the stop pipe.
        if (!WaitReadable(listener_, end, stop_[0]))
            return;
        int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0)
            return;
        ServeOne(peer, end);
    }
}

void TestHttpServer::ServeOne(int peer, Clock::time_point end)
{
    SSL* ssl = nullptr;
    if (context_) {
        ssl = SSL_new(context_);
        SSL_set_fd(ssl, peer);
        timeval limit{lifetimeSeconds_, 0};
        // The receive timeout bounds SSL_accept and later SSL_read against a client that stops
        // sending.
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            close(peer);
            return;
        }
    }
    // Delaying the first read lets the client's sends fill the socket buffers.
    if (pace_.readDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pace_.readDelayMs));
    std::string request;
    char piece[4096];
    // TLS reads rely on the receive timeout set above instead of poll.
    while (!Complete(request) && (ssl || WaitReadable(peer, end))) {
        int count = ssl ? SSL_read(ssl, piece, sizeof piece) : static_cast<int>(recv(peer, piece, sizeof piece, 0));
        if (count <= 0)
            break;
        request.append(piece, count);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = request;
        // request_ holds only the latest request, while the first line of every request is kept in
        // order.
        requestLines_.push_back(request.substr(0, request.find("\r\n")));
    }
    if (mode_ == Mode::Answer) {
        const std::string response = responder_(request);
        // A pieceBytes of 0 sends the whole response as one piece.
        const size_t step = pace_.pieceBytes ? pace_.pieceBytes : response.size();
        for (size_t sent = 0; sent < response.size();) {
            size_t size = std::min(step, response.size() - sent);
            // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
            int count = ssl ? SSL_write(ssl, response.data() + sent, static_cast<int>(size))
                            : static_cast<int>(send(peer, response.data() + sent, size, MSG_NOSIGNAL));
            if (count <= 0)
                break;
            sent += count;
            // No pause follows the last piece.
            if (pace_.pieceDelayMs > 0 && sent < response.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(pace_.pieceDelayMs));
        }
        if (ssl)
            SSL_shutdown(ssl);
    } else {
        // Silent: hold the connection open until the client gives up or the lifetime ends.
        while (WaitReadable(peer, end, stop_[0]) && recv(peer, piece, sizeof piece, 0) > 0) {
        }
    }
    // Closing the write side tells a client that reads to end of file that the response is over.
    shutdown(peer, SHUT_WR);
    SSL_free(ssl);
    close(peer);
}
