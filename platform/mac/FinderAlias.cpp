/*
 * Makes an alias as a symbolic link. Trailing slashes are cut from the target, and the name gets a
 * number until symlink succeeds.
 */
#include "FinderAlias.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace finder {

std::string MakeAlias(const std::string& targetPath, const std::string& folder)
{
    struct stat info;
    std::string target = targetPath;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty() || stat(target.c_str(), &info) != 0)
        return std::string();
    std::string name = target.substr(target.find_last_of('/') + 1) + " alias";
    std::string base = (folder.empty() || folder.back() != '/' ? folder + "/" : folder) + name;
    std::string alias = base;
    // The Finder numbers a name that is taken.
    for (int n = 2; symlink(target.c_str(), alias.c_str()) != 0; ++n) {
        // Only a taken name (EEXIST) leads to another try. The names tried are base, then "base 2"
        // through "base 1000"; after those it gives up with an empty string.
        if (errno != EEXIST || n > 1000)
            return std::string();
        alias = base + " " + std::to_string(n);
    }
    return alias;
}

} // namespace finder
