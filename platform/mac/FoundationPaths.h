// Foundation's path methods of NSString (stringByStandardizingPath,
// stringByExpandingTildeInPath, stringByResolvingSymlinksInPath) over UTF-8
// paths, so that the portable string type can use them without Objective-C.
#pragma once

#include <string>

namespace nspath {

// "~" and "~user" at the start become the home folder.
std::string PathByExpandingTilde(const std::string& path);
// Tilde expanded; empty and "." components dropped; ".." taken back in
// absolute paths only; no trailing "/" except for the root.
std::string StandardizedPath(const std::string& path);
// As StandardizedPath, with every symbolic link in an absolute path resolved.
std::string PathByResolvingSymlinks(const std::string& path);

} // namespace nspath
