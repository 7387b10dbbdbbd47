// What the Windows benchmarks share: a clock, the median of rounds, and the
// bare file read that the readers are compared against.
#pragma once

#include "HandleOwner.h"

#include <windows.h>

#include <algorithm>
#include <vector>

inline double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Opens the file and reads its first 4 KB; false when either fails.
inline bool OpenAndReadFirstBlock(const wchar_t* path)
{
    CHandleOwner file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char buffer[4096];
    DWORD got = 0;
    return file.IsValid() && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr);
}
