// CShellFileOperations: the moves through SHFileOperationW, with the shell's
// own progress window, questions and error boxes.
#pragma once

#include "FileOperations.h"

class CShellFileOperations : public IFileOperations {
public:
    void MoveFolder(HWND owner, const CString& folder, const CString& targetFolder) override;
    void MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder) override;
    std::vector<CString> MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                           const CString& targetFolder) override;
};
