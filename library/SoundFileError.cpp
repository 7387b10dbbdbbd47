/*
 * Builds refusal exceptions whose text is the path in UTF-8, a colon and the reason; a null or
 * empty path leaves just ": " and the reason.
 */
#include "SoundFileError.h"

#include <windows.h>

#include <cstdio>

std::runtime_error SoundFileError(const wchar_t* path, const std::string& reason)
{
    std::string name;
    int size = path ? WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (size > 1) {
        name.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, path, -1, &name[0], size, nullptr, nullptr);
        // The measured size counted the terminating null, and trimming it keeps the null out of
        // the message.
        name.resize(static_cast<size_t>(size - 1));
    }
    return std::runtime_error(name + ": " + reason);
}

std::string FormatTagRefusal(unsigned tag)
{
    char text[48];
    std::snprintf(text, sizeof text, "the format tag 0x%04X is neither PCM nor float", tag & 0xFFFF);
    return text;
}
