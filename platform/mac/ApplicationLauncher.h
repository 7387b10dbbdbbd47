// Launch Services' launchApplication and NSWorkspace's openURL/openFile: start
// a program as a process of its own, detached from the caller.
#pragma once

#include <string>
#include <vector>

namespace workspace {

// The executable of a bundle: Contents/MacOS/<name> (the Mac layout) or
// <name> at the top (GNUstep's), <name> being the bundle's name without ".app".
// Empty when neither exists.
std::string BundleExecutable(const std::string& bundlePath);

// Starts the program arguments[0] (found on PATH when it holds no "/") with
// the arguments in a new session, not a child of the caller: it outlives the
// caller, is never left a zombie, and the call never waits for it to end.
// True once the program runs; false when it cannot be started.
bool StartDetached(const std::vector<std::string>& arguments);

// Starts the bundle's executable detached. True once it runs.
bool LaunchApplication(const std::string& bundlePath);

} // namespace workspace
