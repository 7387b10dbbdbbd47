/*
 * Builds a BMP file in memory: the file header, the info header, then rows of blue, green and red
 * bytes, each row padded to four bytes.
 */
#include "PictureBytes.h"

#include <cstring>

std::string MakeBmp(int width, int height, COLORREF colour)
{
    // Row length rounded up to a multiple of 4: width 5 gives 15 bytes, rounded to 16; the padding
    // stays zero from the string's fill.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string bytes(file.bfSize, '\0');
    std::memcpy(&bytes[0], &file, sizeof file);
    std::memcpy(&bytes[sizeof file], &info, sizeof info);
    for (int y = 0; y < height; ++y) {
        char* row = &bytes[file.bfOffBits + static_cast<size_t>(y) * stride];
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<char>(GetBValue(colour));
            row[x * 3 + 1] = static_cast<char>(GetGValue(colour));
            row[x * 3 + 2] = static_cast<char>(GetRValue(colour));
        }
    }
    return bytes;
}
