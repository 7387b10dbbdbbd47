// The settings file beside the executable: where it is, loading it in
// either format, and writing it in the current one.
#pragma once

#include "Settings.h"
#include "Error.h"

// The executable's path with the extension ".xml".
CString GetSettingsFilePath();

// No file (or a folder) at path: existed false and true. Otherwise existed
// true, and settings filled by the reader the root element names; false with
// "Could not load the settings file." first when it cannot be read.
bool LoadSettingsFile(const CString& path, CSettings& settings, bool& existed, zel::CError& errors);

// Writes every value in the current format (the layouts' placements only
// when present) and marks the file hidden; false with "An error occurred
// while saving the settings file." first on failure, also when a value the
// format needs is missing.
bool SaveSettingsFile(const CString& path, const CSettings& settings, zel::CError& errors);
