// What the Finder does when asked to make an alias: here the alias is a
// symbolic link to the target, named "<target name> alias" in the folder.
#pragma once

#include <string>

namespace finder {

// The path of the new alias; empty when the target is missing or the alias
// cannot be made.
std::string MakeAlias(const std::string& targetPath, const std::string& folder);

} // namespace finder
