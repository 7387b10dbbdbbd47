// File Manager stand-in: an FSRef is the absolute path of an existing item.
#include "CoreServices.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref)
        return paramErr;
    char resolved[PATH_MAX];
    struct stat info;
    // lstat does not follow a final link, so a dangling symbolic link still gets a ref, and
    // isDirectory reports the link, not its target.
    if (lstat(reinterpret_cast<const char*>(path), &info) != 0)
        return fnfErr;
    // The item itself, not what a final symbolic link (a Finder alias here) points to.
    std::string absolute = reinterpret_cast<const char*>(path);
    // A relative path is joined to the resolved current folder with no further normalizing, so
    // "a/../b" stays as written after the prefix.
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
    // maxPathSize must leave room for the terminating zero.
    if (!ref || !path || ref->path.size() + 1 > maxPathSize)
        return paramErr;
    std::memcpy(path, ref->path.c_str(), ref->path.size() + 1);
    return noErr;
}

namespace {

OSErr ErrorOf(int error)
{
    // ENOTEMPTY, such as from rmdir of a folder with contents, shares dupFNErr with EEXIST. Any
    // other error is ioErr.
    switch (error) {
    case ENOENT: return fnfErr;
    case EEXIST:
    case ENOTEMPTY: return dupFNErr;
    case EXDEV: return diffVolErr;
    default: return ioErr;
    }
}

std::string Name(UniCharCount nameLength, const UniChar* name)
{
    // Converts the UTF-16 name to UTF-8. A name with an unpaired surrogate fails to convert and
    // comes back empty, which callers refuse with paramErr.
    CFStringRef text = CFStringCreateWithCharacters(kCFAllocatorDefault, name, static_cast<CFIndex>(nameLength));
    std::string bytes(CFStringGetMaximumSizeOfFileSystemRepresentation(text), '\0');
    bool ok = CFStringGetFileSystemRepresentation(text, bytes.data(), static_cast<CFIndex>(bytes.size()));
    CFRelease(text);
    return ok ? std::string(bytes.c_str()) : std::string();
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // The folder of "/a" is "/", and the folder of "/a/b" is "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Avoids a double slash under the root: ("/", "x") gives "/x".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

OSErr MakeRef(const std::string& path, FSRef* ref)
{
    if (ref)
        ref->path = path;
    return noErr;
}

OSErr RenameWithoutReplacing(const std::string& from, const std::string& to, FSRef* newRef)
{
    // RENAME_NOREPLACE makes the check and the rename one step. An existing target gives EEXIST,
    // hence dupFNErr; a move across file systems gives EXDEV, hence diffVolErr.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return ErrorOf(errno);
    return MakeRef(to, newRef);
}

} // namespace

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap, const FSCatalogInfo*, FSRef* newRef, FSSpec*, uint32_t*)
{
    std::string leaf = Name(nameLength, name);
    // A name that is empty, cannot be converted or holds a slash is refused, so the new folder is
    // always directly inside the parent.
    if (!parentRef || leaf.empty() || leaf.find('/') != std::string::npos)
        return paramErr;
    std::string path = Join(parentRef->path, leaf);
    // Mode 0777 is reduced by the process umask. An existing item of that name gives dupFNErr.
    if (mkdir(path.c_str(), 0777) != 0)
        return ErrorOf(errno);
    return MakeRef(path, newRef);
}

OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding, FSRef* newRef)
{
    std::string leaf = Name(nameLength, name);
    if (!ref || leaf.empty() || leaf.find('/') != std::string::npos)
        return paramErr;
    return RenameWithoutReplacing(ref->path, Join(FolderOf(ref->path), leaf), newRef);
}

OSErr FSMoveObject(const FSRef* ref, const FSRef* destDirectory, FSRef* newRef)
{
    if (!ref || !destDirectory)
        return paramErr;
    struct stat info;
    // stat follows links, so a symbolic link to a folder is accepted as the destination.
    if (stat(destDirectory->path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dirNFErr;
    std::string leaf = ref->path.substr(ref->path.find_last_of('/') + 1);
    return RenameWithoutReplacing(ref->path, Join(destDirectory->path, leaf), newRef);
}

OSErr FSDeleteObject(const FSRef* ref)
{
    if (!ref)
        return paramErr;
    struct stat info;
    if (lstat(ref->path.c_str(), &info) != 0)
        return fnfErr;
    // A folder goes only when empty. A symbolic link is removed itself, not its target, since
    // lstat does not follow it.
    int result = S_ISDIR(info.st_mode) ? rmdir(ref->path.c_str()) : unlink(ref->path.c_str());
    return result == 0 ? static_cast<OSErr>(noErr) : ErrorOf(errno);
}

OSErr FSIsAliasFile(const FSRef* fileRef, Boolean* aliasFileFlag, Boolean* folderFlag)
{
    struct stat info;
    if (!fileRef || lstat(fileRef->path.c_str(), &info) != 0)
        return fnfErr;
    if (aliasFileFlag)
        *aliasFileFlag = S_ISLNK(info.st_mode);
    if (folderFlag)
        *folderFlag = S_ISDIR(info.st_mode);
    return noErr;
}
