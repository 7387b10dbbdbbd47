// Exceptions of the audio engine whose message is one of the system's own
// (Japanese) texts: carried as UTF-8 in a std::runtime_error.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

inline std::string AudioFailureText(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], size, nullptr, nullptr);
    return result;
}

[[noreturn]] inline void ThrowAudioFailure(const wchar_t* text)
{
    throw std::runtime_error(AudioFailureText(text));
}
