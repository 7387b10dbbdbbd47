#include "TrashFolder.h"

#include "Error.h"
#include "Files.h"
#include "FolderListing.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCan.h"

#include <shlwapi.h>

#include <vector>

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

// Wine's shell deletes a folder's files one by one at a cost that grows with
// the folder (about a minute for 10 000 sounds in one trashed folder), so the
// contents are deleted here, deepest first, with the plain file calls.
void DeleteFolderContents(const CString& folder, zel::CError& errors)
{
    struct CEntry {
        CString path;
        DWORD attributes;
        bool subFolder;
    };
    // Listed whole before anything goes: deleting while listing may skip entries.
    std::vector<CEntry> entries;
    CFolderListing listing(folder);
    while (listing.Next()) {
        const CString name = listing.Name();
        if (name == L"." || name == L"..") continue;
        entries.push_back({zel::Combine(folder, name), listing.Entry().dwFileAttributes, listing.IsSubFolder()});
    }
    if (listing.Error() != NO_ERROR) errors.AddTail(folder + L"\n" + zel::SysErrorMessage(listing.Error()));
    for (const CEntry& entry : entries) {
        // Read-only entries go as well, as they would with the shell's delete.
        if (entry.attributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(entry.path, entry.attributes & ~FILE_ATTRIBUTE_READONLY);
        // A link to a folder elsewhere is removed itself, never what it leads to.
        if (entry.subFolder) DeleteFolderContents(entry.path, errors);
        const bool deleted = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(entry.path)
                                                                           : ::DeleteFileW(entry.path);
        if (!deleted) {
            const DWORD error = ::GetLastError();
            // A folder whose contents failed is already reported by them.
            if (error != ERROR_DIR_NOT_EMPTY) errors.AddTail(entry.path + L"\n" + zel::SysErrorMessage(error));
        }
    }
}
