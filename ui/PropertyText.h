// The texts the property dialogs build from numbers and paths, the same in
// every locale.
#pragma once

#include "CString.h"

#include <cstdint>
#include <set>

namespace PropertyText {

// Decimal with a "," after every three digits from the right: 1,234,567.
CString FormatNumber(int64_t number);
// The shell's kilobyte form, then the exact count: "13 KB (12,345 bytes)".
CString FormatSize(uint64_t bytes, const CString& unit);
// The folder that holds a folder: C:\Sounds\Drums gives C:\Sounds, D:\Loops gives D:.
CString ParentLocation(const CString& folderPath);
// Folders joined by one blank; once the line passes 1024 characters, " ..."
// ends it.
CString JoinLocations(const std::set<CString>& folders);

} // namespace PropertyText
