// The folder of files that a script generated before the tests run, named by
// an environment variable; empty when the run has none.
#pragma once

#include "CString.h"

#include <cstdlib>

inline CString FixtureFolder(const char* variable)
{
    const char* folder = std::getenv(variable);
    if (!folder || !*folder) return CString();
    CString path(folder);
    path.Replace(L'/', L'\\');
    return path;
}
