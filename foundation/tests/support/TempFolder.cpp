/*
 * Creates a uniquely named folder under the system temporary folder and deletes it with everything
 * below it when the object is destroyed, recursing through long-path names so that deep trees are
 * removed as well.
 */
#include "TempFolder.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

// Removes a folder tree through long-path names. The shell's delete is not
// used: Wine's cuts deep paths at MAX_PATH.
void RemoveTree(const CString& folder)
{
    CString longFolder = L"\\\\?\\" + folder;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(longFolder + L"\\*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
            CString child = folder + L"\\" + data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // Read-only files are made normal first, because DeleteFileW refuses them.
                SetFileAttributesW(L"\\\\?\\" + child, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(L"\\\\?\\" + child);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // The folder itself goes last, once its contents are gone; failures along the way are not
    // reported.
    RemoveDirectoryW(longFolder);
}

} // namespace

TempFolder::TempFolder()
{
    // Wine reuses process ids, so a name may be taken by an earlier run.
    static std::atomic<int> counter{0};
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, base);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The temp path ends with a backslash, so the name follows it directly; if
        // CreateDirectoryW fails because the name exists, the next attempt gets a higher counter.
        path_.Format(L"%skorvid-test-%lu-%llu-%d", base, GetCurrentProcessId(), GetTickCount64(), ++counter);
        if (CreateDirectoryW(path_, nullptr)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

CString TempFolder::operator/(const wchar_t* name) const
{
    return path_ + L"\\" + name;
}

CString TempFolder::WriteFile(const wchar_t* name, const std::string& bytes) const
{
    CString path = *this / name;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a test file");
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}
