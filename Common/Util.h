// Free functions the Mac programs share. They report failure through a bool
// result or an empty text and never throw.
#pragma once

#include "CFString.h"

#include <CoreServices/CoreServices.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef __OBJC__
@class NSTextView;
#endif

namespace zel {

// Dispatches every event already queued for the application, without waiting.
void ProcessEvents();
// Milliseconds of the system's monotonic clock; wraps around.
uint32_t GetTickCount();
// Seconds since 1 January 1970.
double Now();

bool FileExists(const CFString& path);
bool DirectoryExists(const CFString& path);
// True when the workspace shows the path as one file (a bundle).
bool IsPackage(const CFString& path);
// False for a missing item or one the Finder hides.
bool IsVisible(const CFString& path);
// Creates one folder whose parent exists.
bool CreateDir(const CFString& path);
// Creates a folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const CFString& path);
CFString BundlePath();
CFString ExePath();
// The user's folder of that type (kDesktopFolderType, kMusicDocumentsFolderType);
// empty when it cannot be found (or made, with create set).
CFString GetSpecialFolder(OSType folderType, bool create);

// The system version as "major.minor.bugfix"; empty when unknown.
CFString GetOSVersion();
#ifdef __OBJC__
void AddLine(NSTextView* textView, const CFString& text);
#endif
// A modal folder chooser starting in startFolder; true and the chosen path in
// result when the user confirms, false (result unchanged) otherwise.
bool SelectDirectory(const CFString& title, const CFString& startFolder, CFString& result);
// Makes a Finder alias of the target at the alias path. Only an existing alias
// is replaced; anything else there makes it fail and is left alone.
bool MakeAliasFile(const CFString& aliasPath, const CFString& targetPath);

// Shift-JIS bytes (up to a zero byte) as UTF-8; empty when they are not valid.
std::string ShiftJisToUtf8(const std::string& bytes);
// The runs of bytes 0x21 to 0x7F.
std::vector<std::string> SplitAscii(const std::string& bytes);
// n separators give n + 1 pieces; with multibyte set, a Shift-JIS trail byte never cuts.
std::vector<std::string> Split(const std::string& bytes, char separator, bool multibyte);
// Breaks at CR, LF or CR LF; n breaks give n + 1 lines.
std::vector<std::string> SplitLines(const std::string& bytes);

} // namespace zel
