// The whole update: licence, download, unpacking, waiting for Korvid to
// quit, replacement with backups, and Korvid's relaunch.
#pragma once

#include "Globals.h"
#include "UpdateSettings.h"
#include "UpdateView.h"

#include <functional>
#include <string>
#include <vector>

namespace zel {

extern const char ZIP_BASENAME[];
extern const char DIR_BASENAME[];

// What the procedure needs of the system.
struct UpdateEnvironment {
    // The folder that holds the updater's bundle, ending with "/".
    std::string folder;
    UpdateSettings settings;
    // The application paths of the running applications.
    std::function<std::vector<std::string>()> runningApplications;
    std::function<void(const std::string& applicationPath)> launch;
    std::function<void(int milliseconds)> sleep;
};

enum class UpdateOutcome { Updated, Failed, Canceled, Declined };

// Runs once; every path leaves the temporary file and folder removed.
UpdateOutcome RunUpdate(const Globals& parameters, UpdateView& view, const UpdateEnvironment& environment);

} // namespace zel
