/*
 * Reimplements NSString path handling on plain strings. Tilde expansion uses HOME or the password
 * database, standardizing works only on the text, and symlink resolution walks components one at a
 * time with lstat and readlink. Components splits a path and drops empty and "." parts; Join
 * rebuilds it. Both public transforms expand the tilde first, and resolution falls back to
 * standardizing for relative paths.
 */
#include "FoundationPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nspath {

namespace {

// Cap on the links followed in one resolution, so that a loop ends; a link past the cap is left as
// a plain component.
const int MAX_LINKS = 32;

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    // The <= lets a trailing empty part be seen: "/a//b/" visits "", "a", "", "b", "" and keeps
    // only a and b.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(begin, end - begin);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        begin = end + 1;
    }
    return parts;
}

std::string Join(bool absolute, const std::vector<std::string>& parts)
{
    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        path += (i ? "/" : "") + parts[i];
    return path.empty() ? "." : path;
}

std::string HomeOf(const std::string& user)
{
    if (user.empty()) {
        if (const char* home = std::getenv("HOME"))
            return home;
        const passwd* entry = getpwuid(getuid());
        return entry ? entry->pw_dir : "";
    }
    const passwd* entry = getpwnam(user.c_str());
    return entry ? entry->pw_dir : "";
}

} // namespace

std::string PathByExpandingTilde(const std::string& path)
{
    if (path.empty() || path[0] != '~')
        return path;
    size_t slash = path.find('/');
    std::string rest = slash == std::string::npos ? "" : path.substr(slash);
    // The user name runs from after "~" to the first slash, so "~" alone means the current user;
    // "~root/x" looks up root and keeps "/x". With no home found, the path comes back unchanged.
    std::string home = HomeOf(path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
    return home.empty() ? path : home + rest;
}

std::string StandardizedPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::string expanded = PathByExpandingTilde(path);
    bool absolute = expanded[0] == '/';
    std::vector<std::string> parts;
    for (const std::string& part : Components(expanded)) {
        // ".." is taken back only in absolute paths and stops at the root: "/a/../../b" gives
        // "/b". Relative paths keep their ".." parts.
        if (part == ".." && absolute) {
            if (!parts.empty())
                parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    return Join(absolute, parts);
}

std::string PathByResolvingSymlinks(const std::string& path)
{
    std::string expanded = PathByExpandingTilde(path);
    if (expanded.empty() || expanded[0] != '/')
        return StandardizedPath(expanded);
    std::vector<std::string> pending = Components(expanded);
    std::vector<std::string> resolved;
    int links = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        const std::string part = pending[i];
        if (part == "..") {
            if (!resolved.empty())
                resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
        std::string current = Join(true, resolved);
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || ++links > MAX_LINKS)
            continue;
        std::vector<char> target(info.st_size > 0 ? info.st_size + 1 : 4096);
        ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0)
            continue;
        std::string link(target.data(), length);
        // The link replaces its own component. An absolute target restarts from the root, while a
        // relative one is read against the parent already resolved. Its parts go ahead of the
        // components not yet walked.
        resolved.pop_back();
        if (link[0] == '/')
            resolved.clear();
        std::vector<std::string> rest = Components(link);
        rest.insert(rest.end(), pending.begin() + i + 1, pending.end());
        pending = rest;
        // Wraps to the largest size_t so that the loop's ++i restarts at 0 over the new pending
        // list.
        i = static_cast<size_t>(-1);
    }
    return Join(true, resolved);
}

} // namespace nspath
