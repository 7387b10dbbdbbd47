// Files, folders and the program's own path.
#pragma once

#include "CString.h"

#include <functional>
#include <vector>

namespace zel {

// True when path exists and is not a folder.
bool FileExists(const CString& path);
// True when the folder has no entry but "." and ".."; a folder that cannot
// be listed counts as empty too.
bool IsFolderEmpty(const CString& folder);
// Creates the folder and its missing parents; appends each folder it created
// (parents first) to created when given. True when the folder exists afterwards.
bool ForceDirectories(const CString& path, std::vector<CString>* created = nullptr);
// The full path of the program's executable, whatever its length; throws
// CException when the system cannot tell it.
CString ExePath();

// ExePath's reading loop over a GetModuleFileNameW-like reader (buffer, size)
// that returns the length copied, or size when the buffer was too small.
CString ReadGrowingPath(const std::function<DWORD(wchar_t*, DWORD)>& read);

} // namespace zel
