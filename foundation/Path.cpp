/*
 * Splits Windows paths by scanning back from the end for the last backslash or colon, or for a dot
 * as well when the extension is wanted. The position found is one past the delimiter, so Left
 * keeps the delimiter and Mid starts just after it.
 */
#include "Path.h"

#include "Text.h"

#include <string_view>

namespace zel {

namespace {
constexpr std::wstring_view PATH_DELIMS = L"\\:";
constexpr std::wstring_view EXT_DELIMS = L".\\:";

// On the raw characters, with no string made for the delimiters: whole lists
// of paths pass through here (a sort takes every item's file name).
int LastOf(std::wstring_view delimiters, const CString& text)
{
    const std::wstring& chars = text.str();
    // For "C:\a\b.txt" the last backslash is at index 4, so 5 is returned: Left(5) gives "C:\a\"
    // and Mid(5) gives "b.txt".
    for (size_t i = chars.size(); i > 0; --i) {
        for (wchar_t d : delimiters) {
            if (chars[i - 1] == d) return static_cast<int>(i);
        }
    }
    return 0;
}
} // namespace

int LastDelimiter(const CString& delimiters, const CString& text)
{
    return LastOf(delimiters.str(), text);
}

CString ExtractFilePath(const CString& path)
{
    return path.Left(LastOf(PATH_DELIMS, path));
}

CString ExtractFileName(const CString& path)
{
    return path.Mid(FileNameStart(path));
}

int FileNameStart(const CString& path)
{
    return LastOf(PATH_DELIMS, path);
}

CString ExtractFileExt(const CString& path)
{
    int at = LastOf(EXT_DELIMS, path);
    // The dot must be the last delimiter of all, so "C:\a.b\c" has no extension; for "b.txt" at is
    // 2, and Mid(1) gives ".txt".
    if (at == 0 || path[at - 1] != L'.') return CString();
    return path.Mid(at - 1);
}

CString ChangeFileExt(const CString& path, const CString& extension)
{
    int at = LastOf(EXT_DELIMS, path);
    // With no extension the new one is appended; otherwise it replaces everything from the dot on.
    if (at == 0 || path[at - 1] != L'.') return path + extension;
    return path.Left(at - 1) + extension;
}

CString ExtractFileDrive(const CString& path)
{
    if (path.GetLength() >= 2 && path[1] == L':') return path.Left(2);
    // For a UNC path the drive runs up to the second backslash after the leading pair:
    // "\\srv\share\x" gives "\\srv\share".
    if (path.GetLength() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        int backslashes = 0;
        int i = 2;
        for (; i < path.GetLength(); ++i) {
            if (path[i] == L'\\' && ++backslashes == 2) break;
        }
        CString drive = path.Left(i);
        // Only when that backslash is never found is the whole path kept, minus one trailing
        // backslash: "\\srv\" gives "\\srv".
        if (i == path.GetLength()) drive = RemovePathDelimiter(drive);
        return drive;
    }
    return CString();
}

CString AddPathDelimiter(const CString& path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == L'\\') return path;
    return path + L'\\';
}

CString RemovePathDelimiter(const CString& path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == L'\\') return path.Left(path.GetLength() - 1);
    return path;
}

CString Combine(const CString& folder, const CString& name)
{
    return AddPathDelimiter(folder) + name;
}

CString Concat(const CString& a, const CString& b)
{
    return a + b;
}

CString MakeFolderKey(const CString& path)
{
    return AddPathDelimiter(LowerCase(path));
}

} // namespace zel
