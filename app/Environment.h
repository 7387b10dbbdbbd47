// The program's environment variables. A test driver starts the program
// with KORVID_TEST=1 and names, in further variables, the files and servers
// the program then uses in place of the user's.
#pragma once

#include "CString.h"

// The variable's value, or fallback when it is not set.
CString GetEnvironment(const wchar_t* name, const wchar_t* fallback = L"");
// KORVID_TEST is "1".
bool IsDrivenRun();
