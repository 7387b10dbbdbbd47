/*
 * Starts programs as processes detached from the caller. BundleExecutable turns an .app folder
 * into its executable's path, and FindProgram resolves a bare name on PATH. StartDetached runs the
 * program through a double fork, so the caller only reaps a short-lived middle child. A
 * close-on-exec pipe reports back whether the exec happened.
 */
#include "ApplicationLauncher.h"

#include <cerrno>
#include <cstdlib>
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

// The program's path: as given when it holds a "/", else the first executable
// of that name on PATH. Looked up before the fork, where the child may only
// make async-signal-safe calls.
std::string FindProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : "";
    const char* variable = std::getenv("PATH");
    std::string path = variable ? variable : "/usr/bin:/bin";
    // An empty entry, from "::" or a leading or trailing colon, stands for the current folder. The
    // <= lets a trailing colon yield one last empty entry.
    for (size_t start = 0; start <= path.size();) {
        size_t colon = path.find(':', start);
        std::string folder = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (!program.empty() && IsExecutableFile(candidate))
            return candidate;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return "";
}

} // namespace

std::string BundleExecutable(const std::string& bundlePath)
{
    std::string bundle = bundlePath;
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".app";
    // A name no longer than ".app", such as ".app" itself, is refused. "/Apps/Mail.app/" gives
    // "Mail", and "/Apps/Mail.app/Contents/MacOS/Mail" is tried first.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    name.resize(name.size() - suffix.size());
    for (const std::string& candidate : {bundle + "/Contents/MacOS/" + name, bundle + "/" + name})
        if (IsExecutableFile(candidate))
            return candidate;
    return "";
}

bool StartDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    std::string executable = FindProgram(arguments[0]);
    if (executable.empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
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
        // The child leaves the caller's session, forks and exits at once. The grandchild is then
        // no child of the caller and never needs reaping by it.
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            close(report[0]);
            execv(executable.c_str(), argv.data());
        }
        // Reached when the second fork failed, or in the grandchild when execv returned. Either
        // way errno goes into the pipe before exiting.
        if (grandchild <= 0) {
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
    // Blocks until every write end is closed: the middle child's on _exit, and the grandchild's on
    // a successful exec or after it writes errno. Zero bytes means the exec happened; an error
    // number or a read error means false.
    while ((count = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return count == 0;
}

bool LaunchApplication(const std::string& bundlePath)
{
    // The executable path always holds a "/", so StartDetached uses it as it stands and never
    // searches PATH.
    std::string executable = BundleExecutable(bundlePath);
    return !executable.empty() && StartDetached({executable});
}

} // namespace workspace
