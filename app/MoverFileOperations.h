// CMoverFileOperations: the moves one file at a time, for Wine. Folders and
// file lists go through the program's own mover dialog (progress, Cancel,
// the question before replacing a file); its failures are shown in one error box.
#pragma once

#include "FileOperations.h"

class CMoverFileOperations : public IFileOperations {
public:
    void MoveFolder(HWND owner, const CString& folder, const CString& targetFolder) override;
    void MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder) override;
    std::vector<CString> MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                           const CString& targetFolder) override;
};
