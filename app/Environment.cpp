/*
 * Reads environment variables as CStrings, returning the fallback when a value is unset, empty or
 * does not fit the 32768-character buffer.
 */
#include "Environment.h"

#include <windows.h>

CString GetEnvironment(const wchar_t* name, const wchar_t* fallback)
{
    wchar_t value[32768];
    const DWORD length = ::GetEnvironmentVariableW(name, value, 32768);
    return length > 0 && length < 32768 ? CString(value) : CString(fallback);
}

bool IsDrivenRun()
{
    return GetEnvironment(L"KORVID_TEST") == L"1";
}
