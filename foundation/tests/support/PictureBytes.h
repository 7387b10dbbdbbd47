// Picture files made in memory for tests and benchmarks.
#pragma once

#include <windows.h>

#include <string>

// An uncompressed 24-bit BMP file of one colour, width x height pixels,
// without a stated resolution.
std::string MakeBmp(int width, int height, COLORREF colour);
