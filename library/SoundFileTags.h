// The three tags a WAV or AIFF file may carry for the library's list.
#pragma once

#include "CString.h"

struct CSoundFileTags {
    CString soundId;   // the store's sound id, empty when none
    int rootKey = -1;  // 0..11 semitones from C, -1 when none
    double tempo = 0;  // beats per minute, 0 when none
};
