// The chunk walk of WAV (RIFF) and AIFF/AIFC (FORM) files: where the samples
// are and in what format. Sample data is never read here.
#pragma once

#include "SoundFileTags.h"

#include <windows.h>
#include <mmreg.h>

// Opens path and walks its chunks. Returns a second handle to the file that
// the caller owns; fills format (the extra-size field is not written), the
// offset and size of the sample data (a whole number of blocks) and
// bigEndian (1 for FORM files). With tags, also reads the tag chunks;
// without, the walk stops at the data chunk. Throws std::runtime_error with
// an empty message on every failure.
HANDLE ReadSoundFileChunks(const wchar_t* path, WAVEFORMATEX& format, DWORD& dataOffset, DWORD& dataSize,
                           int& bigEndian, CSoundFileTags* tags = nullptr);

// A big-endian 80-bit IEEE extended number as a double.
double ExtendedToDouble(const BYTE bytes[10]);
