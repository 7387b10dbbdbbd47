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
// without, the walk stops at the data chunk. Refuses formats no decoder here
// plays (channels outside 1..64, samples outside 1..32 bits, rates above
// 768 kHz). Throws std::runtime_error naming the file and the reason on
// every failure.
HANDLE ReadSoundFileChunks(const wchar_t* path, WAVEFORMATEX& format, DWORD& dataOffset, DWORD& dataSize,
                           int& bigEndian, CSoundFileTags* tags = nullptr);

// A big-endian 80-bit IEEE extended number as a double.
double ExtendedToDouble(const BYTE bytes[10]);
