#include "FileOperations.h"

#include "MoverFileOperations.h"
#include "ShellFileOperations.h"

bool IsRunningOnWine()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

std::unique_ptr<IFileOperations> CreateFileOperations(IPrompt& prompt)
{
    if (IsRunningOnWine()) return std::make_unique<CMoverFileOperations>(prompt);
    return std::make_unique<CShellFileOperations>();
}
