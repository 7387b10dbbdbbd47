// The HTTP/1.0 and HTTPS client of the Mac programs: blocking requests whose
// whole response is read into memory (for small responses).
#pragma once

#include "CFString.h"

#include <string>

// The body of a GET response; the status code through status when it is not
// null and the header has one. Throws std::runtime_error naming the failed step.
std::string InetGet(CFString url, int timeoutSeconds, int* status);

class CInet {
public:
    CInet() = default;
    virtual ~CInet() = default;
    CInet(const CInet&) = delete;
    CInet& operator=(const CInet&) = delete;

    // True when a response was read to its end; the fields hold the outcome.
    bool Get(const std::string& url, unsigned timeoutSeconds);
    bool Get(const CFString& url, unsigned timeoutSeconds);
    // The form body is sent as given; its values must be URL-encoded.
    bool Post(const std::string& url, const std::string& formBody, unsigned timeoutSeconds);
    bool Post(const CFString& url, const CFString& formBody, unsigned timeoutSeconds);

    // Every byte but 0-9, A-Z and a-z as "%" and two upper-case hex digits.
    static std::string URLEncode(const std::string& bytes);
    static CFString URLEncode(const CFString& text);

    // After a request with a supported scheme: host and path only.
    const std::string& URL() const { return url_; }
    const std::string& Header() const { return header_; }
    const std::string& Body() const { return body_; }
    bool TimedOut() const { return timedOut_; }
    bool Connected() const { return connected_; }
    int Status() const { return status_; }

private:
    bool Request(const std::string& url, const std::string* formBody, unsigned timeoutSeconds);

    std::string url_;
    std::string header_;
    std::string body_;
    bool timedOut_ = false;
    bool connected_ = false;
    int status_ = 0;
};
