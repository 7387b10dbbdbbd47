#include "FileOperations.h"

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
