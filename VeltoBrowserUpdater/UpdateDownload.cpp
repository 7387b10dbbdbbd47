/*
 * Streams an HTTP GET response into an already open file while showing progress on the update
 * window. Pieces read from an `InetConnection` are buffered until the header's end is found. The
 * status is then checked, Content-Length and any announced SHA-256 digest are read, and from then
 * on every body byte passes through one lambda that writes it, hashes it and counts it. After each
 * piece the progress bar and label are updated, events are pumped at most about every 100 ms, and
 * a cancel ends the download early.
 */
#include "UpdateDownload.h"

#include "InetConnection.h"
#include "Strings.h"
#include "UpdateSafety.h"
#include "Util.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace zel {

namespace {

// Size of the stack buffer each `Read` fills; one piece can hold both the header's end and the
// body's start.
const size_t READ_PIECE = 8192;
const unsigned CONNECT_TIMEOUT_SECONDS = 5000;
const uint32_t PUMP_INTERVAL_MS = 100;

CFString ProgressText(uint64_t received, const std::optional<uint64_t>& total)
{
    // Group 2, id 0 is the downloading label, ending in two blanks; e.g. 4096 of 10000 bytes gives
    // the label followed by "4096 / 10000 bytes".
    CFString text = strings.Get(STR_GROUP_UPDATE_STATUS, 0) + CFString(std::to_string(received));
    if (total)
        text += CFString(" / " + std::to_string(*total));
    return text + " bytes";
}

void Write(FILE* file, const char* bytes, size_t size)
{
    // An empty piece, such as a response whose header fills the whole buffer, skips `fwrite`; a
    // short write throws "write".
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size)
        throw std::runtime_error("write");
}

} // namespace

DownloadResult DownloadToFile(const std::string& url, FILE* file, UpdateView& view)
{
    view.SetLabel(ProgressText(0, std::nullopt));
    // Cancel stays disabled while connecting and sending, and is enabled only once the request is
    // out.
    view.EnableCancel(false);
    view.SetIndeterminate();
    view.ProcessEvents();

    InetTarget target = ParseInetUrl(url);
    InetConnection connection;
    connection.Open(target, CONNECT_TIMEOUT_SECONDS);
    connection.Send(MakeGetRequest(target));
    view.EnableCancel(true);
    view.ProcessEvents();

    // The body is hashed only when the server announced its digest.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> digest(nullptr, EVP_MD_CTX_free);
    DownloadResult result;
    std::string header;
    bool headerFound = false;
    std::optional<uint64_t> total;
    uint64_t received = 0;
    uint32_t lastPump = GetTickCount();
    char piece[READ_PIECE];
    // Every body byte goes through here, so `bodyBytes` and the digest cover exactly what the file
    // received; header bytes never reach the file.
    auto store = [&](const char* bytes, size_t size) {
        Write(file, bytes, size);
        if (digest)
            EVP_DigestUpdate(digest.get(), bytes, size);
        result.bodyBytes += size;
    };
    // A `Read` of 0 ends the stream, and with it the loop.
    while (size_t count = connection.Read(piece, sizeof piece)) {
        // `received` counts every byte read, header included, and drives the progress; the
        // Content-Length check uses `bodyBytes`.
        received += count;
        if (!headerFound) {
            // The header is accumulated across reads, so a header split over several pieces is
            // still found.
            header.append(piece, count);
            size_t bodyStart = 0;
            if (FindHeaderEnd(header, bodyStart) != std::string::npos) {
                headerFound = true;
                // Bytes past the blank line in the same buffer are already body and must be
                // stored, not dropped.
                std::string body = header.substr(bodyStart);
                header.resize(bodyStart);
                int status = 0;
                // When the status line cannot be parsed, the status stays 0 and the message reads
                // "status 0".
                if (!ParseStatus(header, status) || status < 200 || status > 299)
                    throw std::runtime_error("status " + std::to_string(status));
                total = ParseContentLength(header);
                result.announcedDigest = safety::ArchiveDigest(header);
                if (result.announcedDigest) {
                    // The context has to exist before the first `store`, which hashes only while
                    // `digest` is set.
                    digest.reset(EVP_MD_CTX_new());
                    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
                        throw std::runtime_error("EVP_DigestInit_ex");
                }
                store(body.data(), body.size());
                if (total)
                    view.SetProgress(static_cast<double>(received), static_cast<double>(*total));
            }
        } else {
            store(piece, count);
        }
        if (total) {
            view.SetProgress(static_cast<double>(received), static_cast<double>(*total));
        } else {
            view.StepIndeterminate();
        }
        view.SetLabel(ProgressText(received, total));
        if (GetTickCount() - lastPump > PUMP_INTERVAL_MS) {
            view.ProcessEvents();
            lastPump = GetTickCount();
        }
        // Cancel returns at once, without closing the connection, flushing or finishing the
        // digest; the file then holds a partial body.
        if (view.Canceled()) {
            result.canceled = true;
            return result;
        }
    }
    connection.Close();
    // A response without a header, or one cut short, is never an archive.
    if (!headerFound)
        throw std::runtime_error("no response header");
    // With no Content-Length, any body length passes this check.
    if (total && *total != result.bodyBytes)
        throw std::runtime_error("incomplete body");
    if (std::fflush(file) != 0)
        throw std::runtime_error("write");
    if (digest) {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        if (EVP_DigestFinal_ex(digest.get(), bytes, &length) != 1)
            throw std::runtime_error("EVP_DigestFinal_ex");
        // For SHA-256 the length is 32, the same size `ArchiveDigest` returns, so the two can be
        // compared byte for byte.
        result.bodyDigest.assign(reinterpret_cast<const char*>(bytes), length);
    }
    return result;
}

} // namespace zel
