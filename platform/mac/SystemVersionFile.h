// The system's version property list (what Foundation's dictionary reader
// gives the Mac programs). Linux has no such file, so tests and users may name
// one in KORVID_SYSTEM_VERSION_PLIST.
#pragma once

#include <optional>
#include <string>

namespace systemversion {

// KORVID_SYSTEM_VERSION_PLIST, else "/System/Library/CoreServices/SystemVersion.plist".
std::string PropertyListPath();
// The string value of a top-level key of an XML property list; nothing when
// the file, the key or its string value is missing.
std::optional<std::string> StringForKey(const std::string& path, const std::string& key);

} // namespace systemversion
