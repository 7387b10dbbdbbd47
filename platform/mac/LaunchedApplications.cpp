/*
 * Lists running applications by scanning /proc for numeric process entries and reading each one's
 * exe link. An executable under a ".app/" folder counts, and the bundle path is cut just after
 * ".app". LaunchedApplicationPaths keeps only those paths.
 */
#include "LaunchedApplications.h"

#include <dirent.h>
#include <unistd.h>

namespace workspace {

std::vector<LaunchedApplication> LaunchedApplications()
{
    std::vector<LaunchedApplication> applications;
    DIR* proc = opendir("/proc");
    if (!proc)
        return applications;
    while (dirent* entry = readdir(proc)) {
        std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char target[4096];
        ssize_t length = readlink(("/proc/" + name + "/exe").c_str(), target, sizeof target);
        if (length <= 0)
            continue;
        std::string executable(target, length);
        size_t bundleEnd = executable.find(".app/");
        if (bundleEnd != std::string::npos)
            applications.push_back({std::stoi(name), executable.substr(0, bundleEnd + 4)});
    }
    closedir(proc);
    return applications;
}

std::vector<std::string> LaunchedApplicationPaths()
{
    std::vector<std::string> paths;
    for (const LaunchedApplication& application : LaunchedApplications())
        paths.push_back(application.path);
    return paths;
}

} // namespace workspace
