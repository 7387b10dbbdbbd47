/*
 * Detects a second updater in two ways: by the bundle name of the other running applications, and
 * by an exclusive lock file for each user.
 */
#include "SingleInstance.h"

#include "LaunchedApplications.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zel {

namespace {

std::string BundleName(std::string path)
{
    // Trailing slashes are dropped, so "/Applications/X.app/" gives "X.app". A path without a
    // slash is returned whole.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

bool AnotherCopyRuns(const std::string& ownBundlePath, int ownPid)
{
    const std::string name = BundleName(ownBundlePath);
    for (const workspace::LaunchedApplication& application : workspace::LaunchedApplications())
        if (application.pid != ownPid && BundleName(application.path) == name)
            return true;
    return false;
}

int TakeInstanceLock(const std::string& bundleName)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + bundleName + "."
                     + std::to_string(getuid()) + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // The lock is exclusive and does not wait, and it lasts as long as the descriptor stays open.
    // A failed open also gives -1.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace zel
