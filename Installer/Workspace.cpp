#include "Workspace.h"

#include "ApplicationLauncher.h"

namespace {

// xdg-open runs without a shell, so the address is one argument whatever it
// holds. Without a desktop it runs the browser itself until that ends, so it
// is started detached: the wizard never waits for it.
bool XdgOpen(const CFString& what)
{
    return workspace::StartDetached({"xdg-open", what.ToFSString()});
}

class CXdgWorkspace : public IWorkspace {
public:
    bool OpenURL(const CFString& url) override { return XdgOpen(url); }
    bool OpenFile(const CFString& path) override { return XdgOpen(path); }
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
