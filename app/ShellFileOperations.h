// CShellFileOperations: the moves through SHFileOperationW, with the shell's
// own progress window, questions and error boxes.
#pragma once

#include "FileOperations.h"

// True when the shell moved the file: the destination holds a file and the
// source is gone. A failed or cancelled move leaves the source, and the
// destination may be an older file of the same name (the trash's, say).
bool MovedByShell(const CString& source, const CString& destination);

class CShellFileOperations : public IFileOperations {
public:
    void MoveFolder(HWND owner, const CString& folder, const CString& targetFolder) override;
    void MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder) override;
    std::vector<CString> MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                           const CString& targetFolder) override;
};
