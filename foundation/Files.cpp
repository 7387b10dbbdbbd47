/*
 * Provides file and folder tests built on the shell path functions. ForceDirectories recurses up
 * to an existing ancestor and creates folders on the way back down. ReadGrowingPath retries a
 * Win32-style path reader with a doubling buffer.
 */
#include "Files.h"

#include "Error.h"
#include "Path.h"

#include <shlwapi.h>

namespace zel {

bool FileExists(const CString& path)
{
    return PathFileExistsW(path) && !PathIsDirectoryW(path);
}

bool IsFolderEmpty(const CString& folder)
{
    CString pattern = Combine(folder, L"*.*");
    // A pattern that FindFirstFileW could not take whole is reported as empty rather than listed.
    if (pattern.GetLength() >= MAX_PATH) return true;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) {
            empty = false;
            break;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

bool ForceDirectories(const CString& path, std::vector<CString>* created)
{
    CString folder = RemovePathDelimiter(path);
    CString parent = ExtractFilePath(folder);
    // Recursion stops at an existing folder, at a root such as "C:" that is shorter than three
    // characters, or where the parent equals the folder.
    if (folder.GetLength() < 3 || PathIsDirectoryW(folder) || folder == parent) return true;
    // Parents are created before the child, so they are added to created first.
    if (!ForceDirectories(parent, created)) return false;
    if (!CreateDirectoryW(folder, nullptr)) return false;
    if (created) created->push_back(folder);
    return true;
}

CString ExePath()
{
    return ReadGrowingPath([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

CString ReadGrowingPath(const std::function<DWORD(wchar_t*, DWORD)>& read)
{
    // The database and settings paths derive from the program's path, so a
    // long install folder must not be cut at MAX_PATH: grow until it fits.
    for (DWORD size = MAX_PATH; size <= 0x10000; size *= 2) {
        // The sizes tried are 260, 520, 1040 and so on up to 33280 characters. A reader that
        // returns the whole buffer size has truncated, so a longer buffer is tried.
        CString path;
        DWORD length = read(path.GetBuffer(static_cast<int>(size)), size);
        if (length == 0) throw CException(SysErrorMessage(GetLastError()));
        // For example, a path of 300 characters returns 260 at size 260, then 300 at size 520, and
        // is kept.
        if (length < size) {
            path.ReleaseBuffer(static_cast<int>(length));
            return path;
        }
    }
    throw CException(L"The program's path is too long.");
}

} // namespace zel
