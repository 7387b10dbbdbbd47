// One connection of the HTTP client: the URL's target, the bounded TCP
// connect, TLS with verification of the server's certificate chain and host
// name, and reads with an inactivity limit. Every failure throws
// std::runtime_error whose text names the failed step.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct addrinfo;
typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace zel {

struct InetSettings {
    // The wait for the name look-up and the connect together is the caller's
    // timeout, at most this many seconds.
    unsigned connectTimeoutSeconds = 10;
    // A read or write that makes no progress for this long fails.
    unsigned inactivitySeconds = 60;
    // Responses read whole into memory are refused beyond this size.
    size_t maxResponseBytes = 16 * 1024 * 1024;
    // Trusted roots beside the system's (a PEM file), or empty.
    std::string caFile;
    // Where the servers listen; URLs carry no port.
    int httpPort = 80;
    int httpsPort = 443;
};
// The client's settings, read at every request.
InetSettings& GetInetSettings();

struct InetTarget {
    bool tls = false;
    std::string host;
    std::string path;
    int port = 0;
};

// The target of an "http://" or "https://" URL: host up to the first "/",
// path from it ("/" when there is none). Throws "Unsupported scheme." for
// other schemes and "Invalid URL." for URLs with spaces or control bytes.
InetTarget ParseInetUrl(const std::string& url);
std::string MakeGetRequest(const InetTarget& target);
std::string MakePostRequest(const InetTarget& target, const std::string& formBody);
// Where the response header ends: the first "\r\n\r\n" or "\n\n", whichever
// comes first; bodyStart is set after it. std::string::npos when there is none.
size_t FindHeaderEnd(const std::string& response, size_t& bodyStart);
// The status code of a header: the 3 characters after its first blank.
bool ParseStatus(const std::string& header, int& status);
// The value of the header's Content-Length field; none when it has none.
// Throws "Invalid Content-Length." for a value that is not a plain number.
std::optional<uint64_t> ParseContentLength(const std::string& header);

class InetConnection {
public:
    InetConnection() = default;
    ~InetConnection();
    InetConnection(const InetConnection&) = delete;
    InetConnection& operator=(const InetConnection&) = delete;

    // Resolves the host (IPv6 or IPv4) and connects to the first address that
    // answers, within timeoutSeconds bounded by the settings; for HTTPS, runs
    // the verified handshake.
    void Open(const InetTarget& target, unsigned timeoutSeconds);
    // Every byte of the request, or a failure.
    void Send(const std::string& request);
    // Up to size bytes; 0 at the end of the stream.
    size_t Read(char* buffer, size_t size);
    // Sends the close notification, shuts the socket down and drains it.
    void Close();

    bool TimedOut() const { return timedOut_; }
    bool Connected() const { return connected_; }

private:
    using Deadline = std::chrono::steady_clock::time_point;
    void Connect(const InetTarget& target, unsigned timeoutSeconds);
    std::shared_ptr<addrinfo> Resolve(const InetTarget& target, Deadline deadline);
    // The failed step's name, or null once connected.
    const char* TryConnect(const addrinfo& address, Deadline deadline);
    void StartTls(const std::string& host);
    void Release();

    int socket_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    bool timedOut_ = false;
    bool connected_ = false;
};

} // namespace zel
