/*
 * Checks a typed name one character at a time. A code point below 0x20 is tested before wcschr, so
 * a NUL never reaches wcschr, which would match the list's own terminator.
 */
#include "NameRules.h"

bool HoldsRefusedCharacter(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t ch = name[i];
        if (ch < 0x20 || wcschr(L"/:*?\"<>|", ch)) return true;
    }
    return false;
}

bool IsAcceptableName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..") return false;
    const wchar_t last = name[name.GetLength() - 1];
    if (last == L'.' || last == L' ') return false;
    return name.Find(L'\\') < 0 && !HoldsRefusedCharacter(name);
}
