// The Mac edition's "Common.xml": the sound folders it is to add on its next start.
#pragma once

#include "CFString.h"

// Adds folder as a "NewFolder" under "NewFolders" of the document at xmlPath,
// creating the document when it is missing. A folder already listed (in any
// case, with or without a trailing "/") leaves the file untouched. Throws
// RuntimeError when the document cannot be read, parsed or written.
void RegisterNewFolder(const CFString& xmlPath, const CFString& folder);
