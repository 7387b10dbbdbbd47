// Unpacks the downloaded archive into the temporary folder, after checking
// every entry (UpdateSafety) before the first byte is written.
#pragma once

#include "UpdateView.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zel {

// False when the archive cannot be opened, an entry is refused or fails, or
// the user cancels. files and sizes receive the unpacked files' names
// (relative, UTF-8) and sizes: the files in archive order, then the symbolic
// links, which are made last.
bool Unzip(FILE* archive, const std::string& destDir, std::vector<std::string>& files,
           std::vector<uint64_t>& sizes, UpdateView& view);

} // namespace zel
