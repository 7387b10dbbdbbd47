/*
 * Runs ImageMagick's import on the root window as a child process and waits for it.
 */
#include "Screenshot.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zel {

bool SaveScreenshot(const std::string& path)
{
    // A copy, because argv needs writable char pointers.
    std::string target = path;
    char program[] = "import";
    char window[] = "-window";
    char root[] = "root";
    char* argv[] = {program, window, root, &target[0], nullptr};
    pid_t pid;
    int status = 0;
    // True only when the spawn succeeded, the child was reaped and it exited normally with status
    // 0; posix_spawnp looks import up on PATH.
    return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid
        && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zel
