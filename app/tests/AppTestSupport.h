// Small helpers of the application core's tests: files as bytes, error lists
// as their lines.
#pragma once

#include "CString.h"
#include "Error.h"

#include <string>
#include <vector>

// The whole file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const CString& path);
// The lines of an error list as the box shows them, joined with blank lines.
CString JoinLines(const std::vector<CString>& lines);

// The store's server of the applications the tests make unless a test names
// another (KORVID_STORE_SERVER, read when an application is made).
#define UNREACHABLE_STORE L"http://127.0.0.1:9"
