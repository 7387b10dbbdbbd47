// CStoreServer: the store's web server as a setting. The store's page
// addresses are this server's address followed by their fixed paths.
#pragma once

#include "CString.h"

class CStoreServer {
public:
    // The default server; the one place that names it.
    static constexpr const wchar_t* DEFAULT_HOST = L"www.quindlane.net";
    // Pages stay on the unencrypted scheme unless the server offers the encrypted one.
    static constexpr const wchar_t* DEFAULT_SCHEME = L"http";

    CStoreServer() = default;
    CStoreServer(const CString& urlScheme, const CString& hostName) : scheme(urlScheme), host(hostName) {}

    // scheme://host followed by the path (which begins with a slash).
    CString GetUrl(const CString& path) const;
    // The server's domain name (the host without a leading "www.") in capital letters.
    CString GetLabel() const;

    CString scheme = DEFAULT_SCHEME;
    CString host = DEFAULT_HOST;
};
