/*
 * Implements IFileOperations on the program's mover dialog and single MoveFileExW calls. A folder
 * move whose target lies in the folder itself is refused with an error box. Any other folder move
 * goes through MoveFiles as a one-entry job. MoveFiles builds a source and destination pair for
 * each path, runs the dialog modally, and shows the messages it collected in one box.
 * MoveFilesRenaming skips the dialog and moves each file to a free numbered name.
 */
#include "MoverFileOperations.h"

#include "ErrorBox.h"
#include "MoveFileDialog.h"
#include "NumberedNames.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"

namespace {

// "C:\A\B\" into "D:\T" gives the pair "C:\A\B" and "D:\T\B". Removing the delimiter first lets
// ExtractFileName return "B".
CMoveFileEntry Into(const CString& source, const CString& targetFolder)
{
    const CString trimmed = zel::RemovePathDelimiter(source);
    return {trimmed, zel::Combine(targetFolder, zel::ExtractFileName(trimmed))};
}

} // namespace

void CMoverFileOperations::MoveFolder(HWND owner, const CString& folder, const CString& targetFolder)
{
    // The shell refuses this too; moved file by file the folder would end up inside itself.
    if (zel::StartsWith(zel::MakeFolderKey(targetFolder), zel::MakeFolderKey(folder))) {
        ShowErrorBox(owner, texts[99][42] + L"\n\n" + zel::RemovePathDelimiter(folder));
        return;
    }
    MoveFiles(owner, {folder}, targetFolder);
}

void CMoverFileOperations::MoveFiles(HWND owner, const std::vector<CString>& files, const CString& targetFolder)
{
    std::vector<CMoveFileEntry> job;
    for (const CString& file : files) job.push_back(Into(file, targetFolder));
    CMoveFileDialog dialog(job);
    dialog.DoModal(owner);
    const zel::CError messages = dialog.GetMessages();
    if (!messages.GetText().IsEmpty()) ShowErrorBox(owner, messages.GetText());
}

std::vector<CString> CMoverFileOperations::MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                                             const CString& targetFolder)
{
    std::vector<CString> finals;
    zel::CError failures;
    for (const CString& file : files) {
        const CString destination = FreeNumberedPath(Into(file, targetFolder).destination);
        // MOVEFILE_COPY_ALLOWED lets the move cross volumes by copying and then deleting.
        if (::MoveFileExW(file, destination, MOVEFILE_COPY_ALLOWED)) {
            finals.push_back(destination);
            continue;
        }
        failures.AddTail(file + L"\n" + zel::SysErrorMessage(::GetLastError()));
        // The empty entry keeps finals aligned, index for index, with files.
        finals.push_back(CString());
    }
    if (!failures.GetText().IsEmpty()) ShowErrorBox(owner, failures.GetText());
    return finals;
}
