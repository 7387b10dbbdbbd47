// Windows path parts. Both the backslash and the colon delimit; the forward
// slash is an ordinary character. Every function returns a new text.
#pragma once

#include "CString.h"

namespace zel {

// A file-system path as the key of ordered sets and maps: ordered by exact
// UTF-16 code units, so case matters (fold with LowerCase or MakeFolderKey).
using CPath = CString;

// 1-based position of the last character of text that is in delimiters; 0 when none.
int LastDelimiter(const CString& delimiters, const CString& text);
CString ExtractFilePath(const CString& path);
CString ExtractFileName(const CString& path);
// Where the file name begins in path: the index after the last delimiter, 0 when none.
int FileNameStart(const CString& path);
CString ExtractFileExt(const CString& path);
CString ChangeFileExt(const CString& path, const CString& extension);
CString ExtractFileDrive(const CString& path);
CString AddPathDelimiter(const CString& path);
CString RemovePathDelimiter(const CString& path);
CString Combine(const CString& folder, const CString& name);
CString Concat(const CString& a, const CString& b);
// Case-folded folder key with exactly one trailing backslash.
CString MakeFolderKey(const CString& path);

} // namespace zel
