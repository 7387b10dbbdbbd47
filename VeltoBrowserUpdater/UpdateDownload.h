// The streaming download of the update archive into an open file, with
// progress on the window.
#pragma once

#include "UpdateView.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace zel {

struct DownloadResult {
    bool canceled = false;
    uint64_t bodyBytes = 0;
    // SHA-256 of the body, and the digest the server sent with it (if any).
    std::string bodyDigest;
    std::optional<std::string> announcedDigest;
};

// GETs the URL and writes the response body to the file. Throws
// std::runtime_error naming the failed step, also for a status outside 2xx
// and a body of another length than its Content-Length. Returns early, with
// canceled set, when the user cancels.
DownloadResult DownloadToFile(const std::string& url, FILE* file, UpdateView& view);

} // namespace zel
