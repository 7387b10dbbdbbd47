/*
 * Holds the replaceable table of flush and rename calls, plus two helpers. Each helper opens a
 * folder read-only and flushes either that folder's entries or its whole file system.
 */
#include "FileSync.h"

#include "FileDescriptor.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

FileSyncCalls& SyncCalls()
{
    static FileSyncCalls calls{&::fsync, &::syncfs, &std::rename};
    return calls;
}

bool SyncFolderOf(const std::string& path)
{
    // For a bare name, rfind gives npos, and npos + 1 wraps to 0; the resulting empty folder means
    // the current one.
    std::string folder = path.substr(0, path.rfind('/') + 1);
    CFileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() >= 0 && SyncCalls().fsync(fd.Get()) == 0;
}

bool SyncFileSystem(const std::string& folder)
{
    CFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() >= 0 && SyncCalls().syncfs(fd.Get()) == 0;
}
