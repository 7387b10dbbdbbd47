#include "PathRename.h"

#include "NumberedNames.h"
#include "Text.h"

bool MovePath(const CString& from, const CString& to, DWORD flags)
{
    if (zel::LowerCase(from) != zel::LowerCase(to)) return ::MoveFileExW(from, to, flags) != FALSE;
    // Wine reports success for a rename that changes letter case only but
    // keeps the old name; through a free name in between it works.
    const CString between = FreeNumberedPath(from + L".renaming");
    if (!::MoveFileExW(from, between, 0)) return false;
    if (::MoveFileExW(between, to, 0)) return true;
    const DWORD error = ::GetLastError();
    ::MoveFileExW(between, from, 0);
    ::SetLastError(error);
    return false;
}
