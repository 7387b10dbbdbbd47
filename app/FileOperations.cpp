/*
 * Picks the file mover at run time by looking in ntdll for an export that only Wine has. The
 * default MoveEntries runs the mover dialog modally, then copies out its messages and its result.
 */
#include "FileOperations.h"

#include "MoveFileDialog.h"
#include "MoverFileOperations.h"
#include "ShellFileOperations.h"

bool IsRunningOnWine()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

std::unique_ptr<IFileOperations> CreateFileOperations()
{
    if (IsRunningOnWine()) return std::make_unique<CMoverFileOperations>();
    return std::make_unique<CShellFileOperations>();
}

CMoveFileResult IFileOperations::MoveEntries(HWND owner, const std::vector<CMoveFileEntry>& job, zel::CError& messages)
{
    CMoveFileDialog dialog(job);
    dialog.DoModal(owner);
    messages = dialog.GetMessages();
    return dialog.GetResult();
}
