/*
 * Carries out blocking HTTP exchanges over InetConnection. Exchange opens, sends, reads until the
 * peer ends the stream, closes, and then checks any Content-Length against the body it received.
 * SplitResponse cuts the bytes at the blank line and reads the status. InetGet lets failures
 * propagate as exceptions, while CInet::Request catches std::runtime_error, records whether the
 * connection timed out or had connected, and keeps the outcome in fields for the accessors.
 */
#include "Inet.h"

#include "InetConnection.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The number of bytes asked for per Read; the response grows by at most this much per step.
const size_t READ_PIECE = 4096;

// Connects, sends the request and reads the response to its end.
std::string Exchange(zel::InetConnection& connection, const zel::InetTarget& target, const std::string& request,
                     unsigned timeoutSeconds)
{
    connection.Open(target, timeoutSeconds);
    connection.Send(request);
    std::string response;
    // The size check comes before the append, so the response never passes the limit: with a limit
    // of 10000, 9000 bytes held plus a 4096-byte piece throws.
    const size_t limit = zel::GetInetSettings().maxResponseBytes;
    char piece[READ_PIECE];
    // Read returns 0 at end of stream, and an HTTP/1.0 server marks the end of the body that way.
    while (size_t count = connection.Read(piece, sizeof piece)) {
        if (response.size() + count > limit)
            throw std::runtime_error("Response too large.");
        response.append(piece, count);
    }
    connection.Close();
    // A response cut short (or overlong) is never taken for the whole one.
    size_t bodyStart = 0;
    if (zel::FindHeaderEnd(response, bodyStart) != std::string::npos) {
        std::optional<uint64_t> length = zel::ParseContentLength(response.substr(0, bodyStart));
        if (length && *length != response.size() - bodyStart)
            throw std::runtime_error("Incomplete response.");
    }
    return response;
}

// Header and body of a response; the status is set only when the header has one.
void SplitResponse(const std::string& response, std::string& header, std::string& body, int& status)
{
    size_t bodyStart = 0;
    size_t headerEnd = zel::FindHeaderEnd(response, bodyStart);
    if (headerEnd == std::string::npos) {
        header.clear();
        body = response;
        return;
    }
    header = response.substr(0, headerEnd);
    body = response.substr(bodyStart);
    zel::ParseStatus(header, status);
}

} // namespace

std::string InetGet(CFString url, int timeoutSeconds, int* status)
{
    zel::InetTarget target = zel::ParseInetUrl(url.ToString());
    zel::InetConnection connection;
    // A negative timeout counts as 0.
    std::string response = Exchange(connection, target, zel::MakeGetRequest(target),
                                    static_cast<unsigned>(std::max(timeoutSeconds, 0)));
    std::string header, body;
    // Starting from the caller's value leaves *status unchanged when the header has no status.
    int parsed = status ? *status : 0;
    SplitResponse(response, header, body, parsed);
    if (status)
        *status = parsed;
    return body;
}

bool CInet::Get(const std::string& url, unsigned timeoutSeconds)
{
    return Request(url, nullptr, timeoutSeconds);
}

bool CInet::Get(const CFString& url, unsigned timeoutSeconds)
{
    return Get(url.ToString(), timeoutSeconds);
}

bool CInet::Post(const std::string& url, const std::string& formBody, unsigned timeoutSeconds)
{
    return Request(url, &formBody, timeoutSeconds);
}

bool CInet::Post(const CFString& url, const CFString& formBody, unsigned timeoutSeconds)
{
    return Post(url.ToString(), formBody.ToString(), timeoutSeconds);
}

bool CInet::Request(const std::string& url, const std::string* formBody, unsigned timeoutSeconds)
{
    url_ = url;
    header_.clear();
    body_.clear();
    timedOut_ = connected_ = false;
    status_ = 0;
    // Declared outside the try so that the catch can still ask whether it timed out or had
    // connected.
    zel::InetConnection connection;
    try {
        zel::InetTarget target = zel::ParseInetUrl(url);
        url_ = url.substr(std::string(target.tls ? "https://" : "http://").size());
        std::string request = formBody ? zel::MakePostRequest(target, *formBody) : zel::MakeGetRequest(target);
        std::string response = Exchange(connection, target, request, timeoutSeconds);
        connected_ = true;
        SplitResponse(response, header_, body_, status_);
        return true;
    } catch (const std::runtime_error&) {
        timedOut_ = connection.TimedOut();
        connected_ = connection.Connected();
        return false;
    }
}

// Each byte outside the 62 letters and digits becomes three characters made from its high and low
// nibbles: "a b" gives "a%20b", and the UTF-8 bytes of é give "%C3%A9".
std::string CInet::URLEncode(const std::string& bytes)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : bytes) {
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

CFString CInet::URLEncode(const CFString& text)
{
    return CFString(URLEncode(text.ToString()));
}
