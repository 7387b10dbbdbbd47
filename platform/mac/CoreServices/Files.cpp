// File Manager stand-in: an FSRef is the absolute path of an existing item.
#include "CoreServices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref)
        return paramErr;
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(reinterpret_cast<const char*>(path), &info) != 0)
        return fnfErr;
    // The item itself, not what a final symbolic link (a Finder alias here) points to.
    std::string absolute = reinterpret_cast<const char*>(path);
    if (absolute.empty() || absolute[0] != '/') {
        if (!realpath(".", resolved))
            return ioErr;
        absolute = std::string(resolved) + "/" + absolute;
    }
    ref->path = absolute;
    if (isDirectory)
        *isDirectory = S_ISDIR(info.st_mode);
    return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, uint32_t maxPathSize)
{
    if (!ref || !path || ref->path.size() + 1 > maxPathSize)
        return paramErr;
    std::memcpy(path, ref->path.c_str(), ref->path.size() + 1);
    return noErr;
}
