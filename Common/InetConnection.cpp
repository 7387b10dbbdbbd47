/*
 * Supplies the parts of the HTTP client: URL parsing, request text, header parsing, and
 * InetConnection, which owns one socket and, for https, an OpenSSL context and session. A
 * connection is used in the order Open, Send, Read until it returns 0, then Close; the destructor
 * closes or releases whatever is still held. Every failure throws std::runtime_error naming the
 * failed step, and timedOut_ records whether a wait ran out. Waits are bounded in two ways: a
 * shared deadline covers name lookup and connecting, and socket time-outs cover each later read
 * and write.
 */
#include "InetConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zel {

namespace {

const char HTTP_PREFIX[] = "http://";
const char HTTPS_PREFIX[] = "https://";

// The message is the name of the step, which callers catching std::runtime_error can read.
[[noreturn]] void Fail(const char* step)
{
    throw std::runtime_error(step);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// TLS writes go through write(2); a peer that has gone would raise SIGPIPE and
// end the program. The signal is held back for the call and discarded.
class SigPipeGuard {
public:
    // Records whether SIGPIPE was already pending, so that the destructor discards only a signal
    // raised while the guard held it back. The mask is per thread.
    SigPipeGuard()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        hadPending_ = sigismember(&pending, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
    }
    ~SigPipeGuard()
    {
        sigset_t pending;
        sigpending(&pending);
        // sigtimedwait with a zero wait consumes the pending signal without blocking. It must come
        // before the old mask is restored, or the signal would be delivered then.
        if (!hadPending_ && sigismember(&pending, SIGPIPE)) {
            timespec none{0, 0};
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }

private:
    sigset_t pipe_;
    sigset_t saved_;
    bool hadPending_;
};

// With SO_RCVTIMEO or SO_SNDTIMEO set, a blocking call that runs out of time fails with EAGAIN or
// EWOULDBLOCK, and this is how the time-outs are detected.
bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Lets the generator poll the system, then feeds it from /dev/urandom while
// it still reports too little entropy.
void SeedRandom()
{
    // At most 1024 rounds of 2 bytes are added, and the loop stops early if the file cannot be
    // read.
    RAND_poll();
    std::ifstream source("/dev/urandom", std::ios::binary);
    for (int round = 0; RAND_status() != 1 && source && round < 1024; ++round) {
        char bytes[2];
        source.read(bytes, sizeof bytes);
        RAND_seed(bytes, sizeof bytes);
    }
}

} // namespace

// One function-local instance, built on first use; changes to it apply to every later request.
InetSettings& GetInetSettings()
{
    static InetSettings settings;
    return settings;
}

InetTarget ParseInetUrl(const std::string& url)
{
    InetTarget target;
    std::string rest;
    if (StartsWith(url, HTTP_PREFIX)) {
        rest = url.substr(sizeof HTTP_PREFIX - 1);
        target.port = GetInetSettings().httpPort;
    } else if (StartsWith(url, HTTPS_PREFIX)) {
        rest = url.substr(sizeof HTTPS_PREFIX - 1);
        target.tls = true;
        target.port = GetInetSettings().httpsPort;
    } else {
        Fail("Unsupported scheme.");
    }
    // Blanks or control bytes would let the URL add lines to the request.
    for (unsigned char byte : rest)
        if (byte <= 0x20 || byte == 0x7F)
            Fail("Invalid URL.");
    // Everything before the first '/' is taken as the host.
    size_t slash = rest.find('/');
    target.host = rest.substr(0, slash);
    target.path = slash == std::string::npos ? "/" : rest.substr(slash);
    return target;
}

// HTTP/1.0 makes the server close after the response, which is how Exchange finds the end. The
// Host header always carries the port.
std::string MakeGetRequest(const InetTarget& target)
{
    return "GET " + target.path + " HTTP/1.0\r\nHost: " + target.host + ":" + std::to_string(target.port) + "\r\n\r\n";
}

std::string MakePostRequest(const InetTarget& target, const std::string& formBody)
{
    return "POST " + target.path + " HTTP/1.0\r\nHost: " + target.host + ":" + std::to_string(target.port)
         + "\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8\r\nContent-Length: "
         + std::to_string(formBody.size()) + "\r\n\r\n" + formBody + "\r\n";
}

// Takes the earlier of a CRLF or a bare-LF blank line; a missing one is npos and loses the
// comparison. For example, "HTTP/1.0 200 OK\r\n\r\nhi" returns 15 and sets bodyStart to 19.
size_t FindHeaderEnd(const std::string& response, size_t& bodyStart)
{
    size_t crlf = response.find("\r\n\r\n");
    size_t lf = response.find("\n\n");
    if (crlf == std::string::npos && lf == std::string::npos)
        return std::string::npos;
    if (crlf < lf) {
        bodyStart = crlf + 4;
        return crlf;
    }
    bodyStart = lf + 2;
    return lf;
}

// The three characters after the first blank must all be consumed by strtol: "HTTP/1.0 404 Not
// Found" gives 404, while "HTTP/1.0 20" fails and leaves status as it was.
bool ParseStatus(const std::string& header, int& status)
{
    size_t blank = header.find(' ');
    if (blank == std::string::npos)
        return false;
    std::string digits = header.substr(blank + 1, 3);
    char* end = nullptr;
    long value = std::strtol(digits.c_str(), &end, 10);
    if (digits.size() != 3 || end != digits.c_str() + 3)
        return false;
    status = static_cast<int>(value);
    return true;
}

// The name is matched case-insensitively at the start of a line, and the value is trimmed of
// blanks, tabs and a trailing CR. For example, "Content-Length: 42\r" gives 42. Anything but
// digits, or more than 19 digits, throws, which keeps std::stoull within uint64_t. No such line
// gives nullopt.
std::optional<uint64_t> ParseContentLength(const std::string& header)
{
    static const char NAME[] = "content-length:";
    const size_t nameLength = sizeof NAME - 1;
    for (size_t line = 0; line < header.size();) {
        // For the last line, find returns npos, which min turns into the header size.
        size_t end = std::min(header.find('\n', line), header.size());
        if (end - line >= nameLength && strncasecmp(header.c_str() + line, NAME, nameLength) == 0) {
            std::string value = header.substr(line + nameLength, end - line - nameLength);
            size_t first = value.find_first_not_of(" \t");
            size_t last = value.find_last_not_of(" \t\r");
            if (first == std::string::npos || value.find_first_not_of("0123456789", first) <= last || last - first > 18)
                throw std::runtime_error("Invalid Content-Length.");
            return std::stoull(value.substr(first, last - first + 1));
        }
        line = end + 1;
    }
    return std::nullopt;
}

// Close ends with Release, and Release resets each handle, so either path leaves nothing held.
InetConnection::~InetConnection()
{
    if (connected_)
        Close();
    Release();
}

// The TLS session is set up over the socket that Connect leaves in socket_, so the order is fixed.
void InetConnection::Open(const InetTarget& target, unsigned timeoutSeconds)
{
    Connect(target, timeoutSeconds);
    if (target.tls)
        StartTls(target.host);
}

void InetConnection::Connect(const InetTarget& target, unsigned timeoutSeconds)
{
    // The caller's wait, bounded: a peer (or a name server) that never answers
    // must not hang the program. Resolution and every connect attempt share it.
    unsigned seconds = std::min(timeoutSeconds, GetInetSettings().connectTimeoutSeconds);
    // For example, a caller's 60 seconds with a setting of 15 give a 15-second deadline, on the
    // steady clock so that changes to the wall clock do not move it.
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::shared_ptr<addrinfo> addresses = Resolve(target, deadline);
    const char* failure = "connect";
    // Addresses are tried in order, and each failed socket is closed before the next one. failure
    // keeps the step of the last attempt. A timeout stops the loop, because the shared deadline is
    // already spent.
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        failure = TryConnect(*address, deadline);
        if (!failure)
            break;
        if (socket_ >= 0)
            close(socket_);
        socket_ = -1;
        if (timedOut_)
            break;
    }
    if (failure)
        Fail(failure);
    connected_ = true;

    // After connecting, the socket is blocking again, and these options make each later read or
    // write give up after this many idle seconds.
    timeval inactivity{static_cast<time_t>(GetInetSettings().inactivitySeconds), 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &inactivity, sizeof inactivity);
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &inactivity, sizeof inactivity);
}

std::shared_ptr<addrinfo> InetConnection::Resolve(const InetTarget& target, Deadline deadline)
{
    // getaddrinfo has no time limit of its own: it runs on a thread of its own
    // that is left to finish alone when the deadline passes first.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int result = EAI_FAIL;
        addrinfo* list = nullptr;
        ~Lookup() { freeaddrinfo(list); }
    };
    // The thread and this call share the Lookup, so whichever finishes last frees it, and the list
    // with it. host and port are copies because the thread may outlive target.
    auto lookup = std::make_shared<Lookup>();
    std::string host = target.host;
    std::string port = std::to_string(target.port);
    std::thread([lookup, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* list = nullptr;
        int result = getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->result = result;
        lookup->list = list;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // The predicate covers spurious wakeups; false means only that the deadline passed first.
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
        timedOut_ = true;
        Fail("timeout");
    }
    if (lookup->result != 0 || !lookup->list)
        Fail("getaddrinfo");
    // The aliasing constructor points at the list while owning lookup, so the list lives as long
    // as the caller keeps the pointer.
    return std::shared_ptr<addrinfo>(lookup, lookup->list);
}

// Returns null on success and otherwise the failed step's name, leaving socket_ for the caller to
// close. A non-blocking connect lets the wait be bounded by the deadline: EINPROGRESS starts a
// poll for writability, and SO_ERROR then gives the outcome.
const char* InetConnection::TryConnect(const addrinfo& address, Deadline deadline)
{
    socket_ = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (socket_ < 0)
        return "socket";
    int flags = fcntl(socket_, F_GETFL);
    if (flags < 0 || fcntl(socket_, F_SETFL, flags | O_NONBLOCK) < 0)
        return "fcntl";
    if (connect(socket_, address.ai_addr, address.ai_addrlen) < 0) {
        if (errno != EINPROGRESS)
            return "connect";
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{socket_, POLLOUT, 0};
        // A deadline already passed skips poll and counts as a timeout.
        int ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            timedOut_ = true;
            return "timeout";
        }
        if (ready < 0)
            return "select";
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
            return "getsockopt";
        if (error != 0)
            return "connect";
    }
    // The original flags are restored, so later calls block and rely on the socket time-outs.
    if (fcntl(socket_, F_SETFL, flags) < 0)
        return "fcntl";
    return nullptr;
}

// The peer's chain is checked against the default trust paths plus an optional configured CA file,
// and SSL_VERIFY_PEER makes the handshake fail without it. An IPv4 literal is matched as an IP
// address; a name is matched as a host and also sent for server-name selection. Failing to set
// either is reported as "SSL_connect".
void InetConnection::StartTls(const std::string& host)
{
    OPENSSL_init_ssl(0, nullptr);
    context_ = SSL_CTX_new(TLS_client_method());
    if (!context_)
        Fail("SSL_CTX_new");
    // Auto-retry lets SSL_read and SSL_write continue after non-application records on the
    // blocking socket instead of returning a retry request.
    SSL_CTX_set_mode(context_, SSL_MODE_AUTO_RETRY);
    // HTTP/1.0 ends the body by closing; servers often skip the close notification.
    SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_default_verify_paths(context_);
    const std::string& caFile = GetInetSettings().caFile;
    if (!caFile.empty() && SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr) != 1)
        Fail("SSL_CTX_load_verify_locations");
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);

    ssl_ = SSL_new(context_);
    if (!ssl_)
        Fail("SSL_new");
    if (SSL_set_fd(ssl_, socket_) != 1)
        Fail("SSL_set_fd");
    in_addr ip;
    bool hostSet = inet_aton(host.c_str(), &ip) != 0
                     ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str()) == 1
                     : SSL_set1_host(ssl_, host.c_str()) == 1 && SSL_set_tlsext_host_name(ssl_, host.c_str()) == 1;
    if (!hostSet)
        Fail("SSL_connect");
    SeedRandom();
    SigPipeGuard guard;
    if (SSL_connect(ssl_) != 1) {
        timedOut_ = WouldBlock();
        Fail(timedOut_ ? "timeout" : "SSL_connect");
    }
}

void InetConnection::Send(const std::string& request)
{
    // A write may take only part of the bytes (a send time-out after some
    // progress, a signal): the rest follows until all of them are out.
    SigPipeGuard guard;
    // Each piece is capped at INT_MAX because SSL_write takes an int count. The plain path retries
    // on EINTR and passes MSG_NOSIGNAL.
    for (size_t sent = 0; sent < request.size();) {
        size_t piece = std::min<size_t>(request.size() - sent, INT_MAX);
        if (ssl_) {
            int count = SSL_write(ssl_, request.data() + sent, static_cast<int>(piece));
            if (count < 1) {
                timedOut_ = WouldBlock();
                Fail(timedOut_ ? "timeout" : "SSL_write");
            }
            sent += static_cast<size_t>(count);
            continue;
        }
        ssize_t count = send(socket_, request.data() + sent, piece, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 1) {
            timedOut_ = count < 0 && WouldBlock();
            Fail(timedOut_ ? "timeout" : "send");
        }
        sent += static_cast<size_t>(count);
    }
}

// Returns a positive count, or 0 at end of stream. With unexpected EOF ignored, a TLS peer that
// closes without notification also gives SSL_ERROR_ZERO_RETURN here.
size_t InetConnection::Read(char* buffer, size_t size)
{
    for (;;) {
        if (ssl_) {
            int count = SSL_read(ssl_, buffer, static_cast<int>(size));
            if (count > 0)
                return static_cast<size_t>(count);
            int error = SSL_get_error(ssl_, count);
            if (error == SSL_ERROR_ZERO_RETURN)
                return 0;
            timedOut_ = WouldBlock();
            Fail(timedOut_ ? "timeout" : "SSL_read");
        }
        ssize_t count = recv(socket_, buffer, size, 0);
        if (count >= 0)
            return static_cast<size_t>(count);
        if (errno == EINTR)
            continue;
        timedOut_ = WouldBlock();
        Fail(timedOut_ ? "timeout" : "recv");
    }
}

void InetConnection::Close()
{
    // connected_ is cleared first so that a second Close or the destructor does not shut down
    // again. Both directions are shut, and any queued bytes are drained before the socket is
    // closed.
    if (connected_) {
        connected_ = false;
        if (ssl_) {
            SigPipeGuard guard;
            SSL_shutdown(ssl_);
        }
        shutdown(socket_, SHUT_RDWR);
        char discard[4096];
        while (recv(socket_, discard, sizeof discard, 0) > 0) {
        }
    }
    Release();
}

// Each handle is reset after being freed, so calling this twice is harmless; OpenSSL's free
// functions accept null.
void InetConnection::Release()
{
    if (socket_ >= 0)
        close(socket_);
    socket_ = -1;
    SSL_free(ssl_);
    ssl_ = nullptr;
    SSL_CTX_free(context_);
    context_ = nullptr;
}

} // namespace zel
