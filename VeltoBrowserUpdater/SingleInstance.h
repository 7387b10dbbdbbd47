// One updater at a time: another running copy of the same bundle, or one that
// holds the lock, makes a second start end at once.
#pragma once

#include <string>

namespace zel {

// True when a process other than ownPid runs from a bundle of the same name
// as ownBundlePath ("VeltoBrowserUpdater.app").
bool AnotherCopyRuns(const std::string& ownBundlePath, int ownPid);

// The lock against two copies that start together: a descriptor that holds it
// for the process's life, or -1 when another process holds it.
int TakeInstanceLock(const std::string& bundleName);

} // namespace zel
