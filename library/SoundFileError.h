// The error every sound-file reader and decoder throws when it refuses a
// file: the file's path and the reason, in UTF-8.
#pragma once

#include <stdexcept>
#include <string>

std::runtime_error SoundFileError(const wchar_t* path, const std::string& reason);

// The reason given for a WAVE format tag that is neither PCM nor float.
std::string FormatTagRefusal(unsigned tag);
