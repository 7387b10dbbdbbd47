#include "TrashFolder.h"

#include "Error.h"
#include "Files.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCan.h"

#include <shellapi.h>
#include <shlwapi.h>

CString FreeTrashName(const CTrashCan& trashCan, const CString& name, bool isFolder)
{
    auto taken = [&](const CString& candidate) {
        return trashCan.Contains(candidate) ||
               ::GetFileAttributesW(zel::Combine(trashCan.GetFolder(), candidate)) != INVALID_FILE_ATTRIBUTES;
    };
    if (!taken(name)) return name;
    const CString extension = isFolder ? CString() : zel::ExtractFileExt(name);
    for (int number = 1;; ++number) {
        CString counter;
        counter.Format(L" (%d)", number);
        const CString candidate = extension.IsEmpty() ? name + counter : zel::ChangeFileExt(name, counter + extension);
        if (!taken(candidate)) return candidate;
    }
}

void MakeTrashFolder(const CString& folder)
{
    if (::PathIsDirectoryW(folder) || zel::ForceDirectories(folder)) return;
    zel::CError errors;
    errors.AddTail(texts[99][24]);
    errors.AddTail(texts[99][49]);
    throw errors;
}

bool IsTrashFolderPath(const CString& folder)
{
    const CString trimmed = zel::RemovePathDelimiter(folder);
    return !::PathIsRelativeW(trimmed) && zel::LowerCase(zel::ExtractFileName(trimmed)) == L"trashes" &&
           zel::ExtractFilePath(trimmed).GetLength() > 0;
}

void DeleteFolderContents(HWND owner, const CString& folder)
{
    // The shell's list form: one entry ended by a zero, the list by a second one.
    std::wstring from = zel::Combine(zel::RemovePathDelimiter(folder), L"*.*").GetString();
    from += L'\0';
    from += L'\0';
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = owner;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NOCONFIRMATION;
    ::SHFileOperationW(&operation);
}
