// What CPlayer creates and asks outside itself: its output, its sources and
// the time. The program uses DirectSound, CSoundSource and a monotonic clock;
// tests give fakes so that the player's logic runs without a device.
#pragma once

#include "AudioOutput.h"
#include "PlaySource.h"

#include <functional>
#include <memory>

struct CPlayerServices {
    // Creates the output for a window; may throw.
    std::function<std::unique_ptr<IAudioOutput>(HWND window)> createOutput;
    PlaySourceFactory openSource;
    // A monotonic time in units of 100 ns.
    std::function<ULONGLONG()> now;
    // Run once the output plays, so that the first file opened on Play does
    // not wait for the decoding machinery to load; may be empty.
    std::function<void()> prepareDecoding;
    // Run before the window exists, so that the output made for it does not
    // wait for the sound system to set itself up; may be empty.
    std::function<void()> prepareOutput;

    // DirectSound, CSoundSource and the performance counter.
    static CPlayerServices System();
};
