// The running applications as the workspace lists them (their application
// paths), found through /proc: a process whose executable lies inside an
// "<name>.app" bundle is that application.
#pragma once

#include <string>
#include <vector>

namespace workspace {

struct LaunchedApplication {
    int pid;
    std::string path; // the bundle's path
};

std::vector<LaunchedApplication> LaunchedApplications();
std::vector<std::string> LaunchedApplicationPaths();

} // namespace workspace
