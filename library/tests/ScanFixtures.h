// The files library/tests/make-scan-fixtures.sh writes before the tests run.
#pragma once

#include "FixtureFolder.h"

#include <fstream>

// Folder named by the KORVID_SCAN_FIXTURES variable; REQUIRE_SCAN_FIXTURES treats an empty result
// as unset and skips the test.
inline CString ScanFixtureFolder()
{
    return FixtureFolder("KORVID_SCAN_FIXTURES");
}

inline CString ScanFixture(const wchar_t* name)
{
    // Joins with one backslash, so name is a plain file name inside the folder.
    return ScanFixtureFolder() + L"\\" + name;
}

// What soxi reads from a fixture.
struct SoxInfo {
    int rate = 0, channels = 0, bits = 0;
    double seconds = -1;
};

inline SoxInfo SoxiOf(const wchar_t* name)
{
    std::ifstream in((ScanFixture(name) + L".soxi").GetString());
    // The .soxi file holds four whitespace-separated numbers in this order; once one fails to
    // read, the later fields keep their defaults.
    SoxInfo info;
    in >> info.rate >> info.channels >> info.bits >> info.seconds;
    return info;
}

#define REQUIRE_SCAN_FIXTURES()                                                                  \
    if (ScanFixtureFolder().IsEmpty()) GTEST_SKIP() << "KORVID_SCAN_FIXTURES is not set"
