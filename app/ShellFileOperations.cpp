/*
 * Moves files and folders through SHFileOperationW. Each public call builds the shell's
 * zero-separated source and target lists with PathList and runs one FO_MOVE through RunMove.
 * MoveFilesRenaming also asks for the shell's name mappings and moves each file the shell renamed
 * on to the program's numbered name. It then reports, for every input file in order, where the
 * file ended up.
 */
#include "ShellFileOperations.h"

#include "NumberedNames.h"
#include "Path.h"
#include "Text.h"

#include <shellapi.h>

#include <map>

namespace {

// The shell's list form: every path ended by a zero, the list by a second one.
std::wstring PathList(const std::vector<CString>& paths)
{
    std::wstring list;
    for (const CString& path : paths) {
        list += zel::RemovePathDelimiter(path).GetString();
        list += L'\0';
    }
    list += L'\0';
    return list;
}

// What the shell's name-mapping handle points to.
struct CNameMappings {
    UINT count;
    SHNAMEMAPPINGW* mappings;
};

// A length of zero or less means the text is read up to its terminating zero instead.
CString MappingText(const wchar_t* text, int length)
{
    return length > 0 ? CString(text, length) : CString(text);
}

// from and to must outlive the call, since the structure only points into them; the shell's result
// code is returned, and the mapping handle is handed out only when mappings is given.
int RunMove(HWND owner, const std::vector<CString>& sources, const CString& targetFolder, FILEOP_FLAGS flags,
            void** mappings)
{
    const std::wstring from = PathList(sources);
    const std::wstring to = PathList({targetFolder});
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = owner;
    operation.wFunc = FO_MOVE;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = flags;
    const int result = ::SHFileOperationW(&operation);
    if (mappings) *mappings = operation.hNameMappings;
    return result;
}

} // namespace

bool MovedByShell(const CString& source, const CString& destination)
{
    const DWORD attributes = ::GetFileAttributesW(destination);
    const bool arrived = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return arrived && ::GetFileAttributesW(source) == INVALID_FILE_ATTRIBUTES;
}

void CShellFileOperations::MoveFolder(HWND owner, const CString& folder, const CString& targetFolder)
{
    // Flags 0: the shell asks its own questions, and the result is not used.
    RunMove(owner, {folder}, targetFolder, 0, nullptr);
}

void CShellFileOperations::MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder)
{
    RunMove(owner, files, targetFolder, 0, nullptr);
}

std::vector<CString> CShellFileOperations::MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                                             const CString& targetFolder)
{
    void* handle = nullptr;
    RunMove(owner, files, targetFolder, FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE | FOF_NOCONFIRMMKDIR, &handle);

    // The shell's own name for a file that met another is replaced by the
    // program's "name (n).ext".
    std::map<CString, CString> renamed;
    // Each mapping's requested path is the target folder plus the source file's name. The shell's
    // actual path is moved to the first free numbered path, and the shell's name is kept when that
    // move fails. Keys are lower-case file names, so the lookup below ignores case.
    if (handle) {
        const auto* list = static_cast<const CNameMappings*>(handle);
        for (UINT i = 0; i < list->count; ++i) {
            const SHNAMEMAPPINGW& mapping = list->mappings[i];
            const CString requested = zel::Combine(
                targetFolder, zel::ExtractFileName(MappingText(mapping.pszOldPath, mapping.cchOldPath)));
            const CString actual = MappingText(mapping.pszNewPath, mapping.cchNewPath);
            const CString wanted = FreeNumberedPath(requested);
            renamed[zel::LowerCase(zel::ExtractFileName(requested))] =
                ::MoveFileW(actual, wanted) ? wanted : actual;
        }
        ::SHFreeNameMappings(handle);
    }

    // One entry per input file, in input order: the renamed file's final path, or the target
    // folder plus its name. The entry is empty when the source is still there or no file arrived.
    std::vector<CString> finals;
    for (const CString& file : files) {
        const CString name = zel::ExtractFileName(file);
        const auto found = renamed.find(zel::LowerCase(name));
        const CString destination = found != renamed.end() ? found->second : zel::Combine(targetFolder, name);
        finals.push_back(MovedByShell(file, destination) ? destination : CString());
    }
    return finals;
}
