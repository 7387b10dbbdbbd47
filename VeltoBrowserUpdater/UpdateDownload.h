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
    // The digest the server sent with the body (if any), and then the body's
    // own SHA-256 to compare with it.
    std::optional<std::string> announcedDigest;
    std::string bodyDigest;
};

// GETs the URL and writes the response body to the file. Throws
// std::runtime_error naming the failed step, also for a status outside 2xx
// and a body of another length than its Content-Length. Returns early, with
// canceled set, when the user cancels.
DownloadResult DownloadToFile(const std::string& url, FILE* file, UpdateView& view);

} // namespace zel
