/*
 * Finds free names by trying numbered candidates in turn. CreateNumberedFolder lets
 * CreateDirectoryW decide, so a folder made by someone else in between is never taken. It stops on
 * any error other than ERROR_ALREADY_EXISTS, or after number 99. FreeNumberedPath only tests
 * attributes and counts from 1 without an upper bound.
 */
#include "NumberedNames.h"

#include "Error.h"
#include "Path.h"
#include "TextTable.h"

namespace {

const int LAST_FOLDER_NUMBER = 99;

bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CString CreateNumberedFolder(const CString& parent, const CString& baseName)
{
    // The counter never takes the value 1: the plain name is the first.
    for (int number = 1; number <= LAST_FOLDER_NUMBER; ++number) {
        CString name = baseName;
        if (number > 1) name.AppendFormat(L" (%d)", number);
        if (::CreateDirectoryW(zel::Combine(parent, name), nullptr)) return name;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw zel::CException(texts[99][40]);
}

CString FreeNumberedPath(const CString& path)
{
    if (!Exists(path)) return path;
    const CString extension = zel::ExtractFileExt(path);
    for (int number = 1;; ++number) {
        CString counter;
        counter.Format(L" (%d)", number);
        // "C:\T\a.wav" gives "C:\T\a (1).wav", then "C:\T\a (2).wav". With no extension, "C:\T\a"
        // gives "C:\T\a (1)".
        const CString candidate = extension.IsEmpty() ? path + counter : zel::ChangeFileExt(path, counter + extension);
        if (!Exists(candidate)) return candidate;
    }
}
