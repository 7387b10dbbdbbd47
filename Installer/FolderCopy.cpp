/*
 * Lists the plain files and symbolic links under a folder and copies one of them to a target.
 * ListCopyItems walks the tree recursively through Collect, throws UnreadableCopyItem for any
 * folder or entry it cannot read, and sorts the relative paths. CopyItem streams a regular file
 * through CTargetFile in 1 MiB reads. For a link, it recreates the link under a temporary name and
 * renames it over the target.
 */
#include "FolderCopy.h"

#include "FileDescriptor.h"
#include "FileSync.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Collect(const std::string& folder, const std::string& relative, OpenFolderFunction openFolder,
             std::vector<std::string>& items)
{
    const std::string path = folder + relative;
    // The path always ends in '/', which is dropped for the error; for example, "/src/a/" is
    // reported as "/src/a".
    const UnreadableCopyItem unreadable{path.substr(0, path.size() - 1)};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(openFolder(path.c_str()), ::closedir);
    if (!dir) throw unreadable;
    for (;;) {
        // readdir returns null both at the end and on error, so errno is cleared before each call
        // to tell the two apart.
        errno = 0;
        dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) throw unreadable;
            break;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string sub = relative + name;
        struct stat info;
        // lstat is used instead of stat, so a link counts as a link and a linked folder is not
        // walked; other kinds of entry, such as devices or sockets, are left out.
        if (::lstat((folder + sub).c_str(), &info) != 0) throw UnreadableCopyItem{folder + sub};
        if (S_ISDIR(info.st_mode)) Collect(folder, sub + "/", openFolder, items);
        else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) items.push_back(sub);
    }
}

CopyResult CopyLink(const std::string& source, const std::string& target)
{
    std::string link(4096, '\0');
    ssize_t length = ::readlink(source.c_str(), &link[0], link.size());
    // A length that fills the whole 4096-byte buffer may be truncated, so it counts as unreadable.
    if (length < 0 || static_cast<size_t>(length) >= link.size()) return COPY_CANNOT_READ;
    link.resize(static_cast<size_t>(length));
    std::string temporary = target + ".~link";
    ::unlink(temporary.c_str());
    if (::symlink(link.c_str(), temporary.c_str()) != 0) return COPY_FAILED;
    struct stat info;
    // Whether the target already existed decides whether its folder must be flushed after the
    // rename.
    bool replaces = ::lstat(target.c_str(), &info) == 0;
    if (SyncCalls().rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return COPY_FAILED;
    }
    return !replaces || SyncFolderOf(target) ? COPY_DONE : COPY_FAILED;
}

} // namespace

std::vector<std::string> ListCopyItems(const std::string& folder, OpenFolderFunction openFolder)
{
    std::vector<std::string> items;
    Collect(folder.back() == '/' ? folder : folder + "/", "", openFolder ? openFolder : &::opendir, items);
    std::sort(items.begin(), items.end());
    return items;
}

CopyResult CopyItem(const std::string& source, const std::string& target, CTargetFile::WriteFunction write)
{
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0) return COPY_CANNOT_READ;
    if (S_ISLNK(info.st_mode)) return CopyLink(source, target);
    CFileDescriptor fd(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return COPY_CANNOT_READ;
    CTargetFile file(target, write);
    if (!file.Create(info.st_mode & 07777)) return COPY_FAILED;
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    while (true) {
        ssize_t got = ::read(fd.Get(), buffer.get(), 1 << 20);
        // A read interrupted by a signal is retried, not treated as a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return COPY_CANNOT_READ;
        if (got == 0) break;
        if (!file.Write(buffer.get(), static_cast<size_t>(got))) return COPY_FAILED;
    }
    return file.Commit() ? COPY_DONE : COPY_FAILED;
}
