// Free names made by numbering: for a new folder, and for a file that meets
// another of its name where it is moved to.
#pragma once

#include "CString.h"

// Creates a folder in parent named baseName, else baseName followed by
// " (2)" up to " (99)", the first that does not exist yet; returns the name
// made. Throws zel::CException with (99,40) when none could be made.
CString CreateNumberedFolder(const CString& parent, const CString& baseName);

// The path itself when nothing exists there; else the first of "name (1).ext",
// "name (2).ext", ... that exists neither as a file nor as a folder.
CString FreeNumberedPath(const CString& path);
