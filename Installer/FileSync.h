// The calls that make installed files durable. A file renamed over an existing
// one is flushed before the rename and its folder after it, so a power loss
// leaves the old or the new file, never an empty one; new files are flushed
// together by one file-system flush before the run reports success.
#pragma once

#include <string>

struct FileSyncCalls {
    int (*fsync)(int fd);
    int (*syncfs)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use; tests put recording ones in their place.
FileSyncCalls& SyncCalls();

// Flushes the folder that holds path (its entries, after a rename).
bool SyncFolderOf(const std::string& path);
// Flushes the whole file system that holds folder.
bool SyncFileSystem(const std::string& folder);
