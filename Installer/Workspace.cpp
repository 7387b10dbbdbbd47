#include "Workspace.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Starts xdg-open without a shell, so the address is one argument whatever it holds.
void XdgOpen(const CFString& what)
{
    std::string argument = what.ToFSString();
    char program[] = "xdg-open";
    char* argv[] = {program, &argument[0], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) ::waitpid(pid, nullptr, 0);
}

class CXdgWorkspace : public IWorkspace {
public:
    void OpenURL(const CFString& url) override { XdgOpen(url); }
    void OpenFile(const CFString& path) override { XdgOpen(path); }
};

IWorkspace* g_workspace = nullptr;

} // namespace

IWorkspace& Workspace()
{
    static CXdgWorkspace xdg;
    return g_workspace ? *g_workspace : xdg;
}

void SetWorkspace(IWorkspace* workspace)
{
    g_workspace = workspace;
}
