// CSettings as one line of text naming only the values present, so that
// tests can compare what a reader gave in one expectation.
#pragma once

#include "Settings.h"

CString Describe(const CSettings& settings);
// Each entry as "type:visible/rank/order", separated by blanks.
CString Describe(const CColumnSet& set);
