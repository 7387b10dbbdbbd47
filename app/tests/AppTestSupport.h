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
