// IFileOperations: the moves of the content commands. Each shows its own
// progress, questions and failures, as the shell does; callers learn what
// arrived by looking at the new place.
//
// On Windows the shell moves (CShellFileOperations). Wine's shell refuses a
// move of several files, ignores rename-on-collision and reports no name
// mappings, so there the program moves one file at a time itself
// (CMoverFileOperations).
#pragma once

#include "CString.h"
#include "Error.h"
#include "FileMover.h"

#include <windows.h>

#include <memory>
#include <vector>

class IFileOperations {
public:
    virtual ~IFileOperations() = default;
    // The folder (no trailing backslash) with its contents into targetFolder, under its own name.
    virtual void MoveFolder(HWND owner, const CString& folder, const CString& targetFolder) = 0;
    // The files into targetFolder, under their own names.
    virtual void MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder) = 0;
    // The files into targetFolder; one whose name is taken there gets the
    // first free "name (n).ext" (FreeNumberedPath). Returns each file's final
    // path, in order; empty for a file that did not move.
    virtual std::vector<CString> MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                                   const CString& targetFolder) = 0;
    // Each pair, a file or a folder with its contents, to its destination
    // through the program's mover dialog on both systems (missing folders
    // made, the question before replacing a file). Returns what moved and
    // what was replaced; messages receives one line per failure.
    virtual CMoveFileResult MoveEntries(HWND owner, const std::vector<CMoveFileEntry>& job, zel::CError& messages);
};

// True when the program runs on Wine rather than on Windows.
bool IsRunningOnWine();

// The one-by-one form on Wine, the shell's elsewhere.
std::unique_ptr<IFileOperations> CreateFileOperations();
