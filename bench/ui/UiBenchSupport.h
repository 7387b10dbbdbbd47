// What the view benchmarks share: a stereo waveform of 3 000 points and the
// GDI table slot that shows leaked objects.
#pragma once

#include "Waveform.h"

#include <windows.h>

#include <memory>

inline WaveformPtr MakeWaveform()
{
    auto waveform = std::make_shared<CWaveform>();
    waveform->points = 3000;
    waveform->channels = 2;
    waveform->duration = 4;
    for (int c = 0; c < 2; ++c) {
        waveform->minimum[c] = CWaveform::Peaks(new signed char[3000]);
        waveform->maximum[c] = CWaveform::Peaks(new signed char[3000]);
        for (int p = 0; p < 3000; ++p) {
            waveform->minimum[c][p] = static_cast<signed char>(-(p * 7 % 120));
            waveform->maximum[c][p] = static_cast<signed char>(p * 5 % 120);
        }
    }
    return waveform;
}

// The table slot a new GDI object takes: Wine hands out the lowest free
// slots first, so leaked objects push it up.
inline unsigned NewGdiSlot()
{
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    const unsigned slot = LOWORD(reinterpret_cast<ULONG_PTR>(brush));
    ::DeleteObject(brush);
    return slot;
}
