// Copying the Mac edition's folder: listing its items and copying one item in place of another.
#pragma once

#include "TargetFile.h"

#include <string>
#include <vector>

#include <dirent.h>

// How folders are opened for listing; tests put a failing call in its place.
using OpenFolderFunction = DIR* (*)(const char* path);

// A folder or item below the copied folder that cannot be read: the copy
// would miss it, so the listing fails instead.
struct UnreadableCopyItem {
    std::string path;
};

// The sub-paths below folder (recursive, sorted) of the items a copy carries:
// plain files and symbolic links (kept as links, as the bundle's frameworks use them).
// Throws UnreadableCopyItem.
std::vector<std::string> ListCopyItems(const std::string& folder, OpenFolderFunction openFolder = nullptr);

enum CopyResult { COPY_DONE, COPY_CANNOT_READ, COPY_FAILED };
// Copies the file or link at source to target, replacing what is there only once the copy is complete.
CopyResult CopyItem(const std::string& source, const std::string& target, CTargetFile::WriteFunction write);
