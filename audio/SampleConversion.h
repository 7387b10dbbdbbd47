// Whatever PCM a file or a decoder delivers, as two channels of floats.
#pragma once

#include <windows.h>
#include <mmreg.h>

// Converts frames of integer PCM (8, 16, 24, 32 bits) or IEEE float (32, 64
// bits) to floats of about -1..1 in destination[0] and destination[1]. Mono
// fills both channels alike; channels beyond the second are ignored. False
// for any other tag or sample size.
bool ConvertSamplesToFloat(float* const destination[2], const void* source, const WAVEFORMATEX& format,
                           int bigEndian, DWORD frames);
