#include "ApplicationLauncher.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace workspace {

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string BundleExecutable(const std::string& bundlePath)
{
    std::string bundle = bundlePath;
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".app";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    name.resize(name.size() - suffix.size());
    for (const std::string& candidate : {bundle + "/Contents/MacOS/" + name, bundle + "/" + name})
        if (IsExecutableFile(candidate))
            return candidate;
    return "";
}

bool LaunchApplication(const std::string& bundlePath)
{
    std::string executable = BundleExecutable(bundlePath);
    if (executable.empty())
        return false;
    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it empty.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            close(report[0]);
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            int error = errno;
            if (write(report[1], &error, sizeof error) < 0) {
            }
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t count;
    while ((count = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return count == 0;
}

} // namespace workspace
