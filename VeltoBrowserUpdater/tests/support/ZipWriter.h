// Writes zip archives byte by byte, so that tests can make the entries the
// updater must refuse (names no zip tool writes, wrong CRCs, cut bodies).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntrySpec {
    std::string name; // raw bytes as stored (Shift-JIS, "\" allowed)
    std::string data;
    bool deflate = false;
    // Unix mode in the upper half of the external attributes (0: none, as a DOS tool writes).
    uint32_t unixMode = 0;
    // Overrides for broken archives.
    bool badCrc = false;
    int64_t declaredSize = -1; // the uncompressed size written, -1: the real one
};

// The archive's bytes. truncateBodyOf >= 0 cuts that entry's stored data in half
// (the directory still announces the whole).
std::string MakeZip(const std::vector<ZipEntrySpec>& entries, int truncateBodyOf = -1);
