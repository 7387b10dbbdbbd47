// Launch Services' launchApplication: starts an application bundle's
// executable as a process of its own, detached from the caller.
#pragma once

#include <string>

namespace workspace {

// The executable of a bundle: Contents/MacOS/<name> (the Mac layout) or
// <name> at the top (GNUstep's), <name> being the bundle's name without ".app".
// Empty when neither exists.
std::string BundleExecutable(const std::string& bundlePath);

// Starts the bundle's executable in a new session, not a child of the caller
// (it outlives it and is never left a zombie). True once it runs.
bool LaunchApplication(const std::string& bundlePath);

} // namespace workspace
