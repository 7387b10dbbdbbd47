// IPlaySource: what the player needs of an open sound file, and the factory
// through which it opens one. The real source is CSoundSource; tests give fakes.
// Destroying a source may wait for its decoder's thread.
#pragma once

#include "CString.h"

#include <windows.h>

#include <functional>
#include <memory>

class IPlaySource {
public:
    virtual ~IPlaySource() = default;
    virtual DWORD GetSampleRate() const = 0;
    // Seconds delivered since the last seek.
    virtual double GetPosition() const = 0;
    // Moves the play position; writes back the seconds reached.
    virtual void Seek(double& seconds) = 0;
    // Up to frames frames into destination[0] and [1]. Without starved the
    // read waits for a decoder and a short count is the end. With starved it
    // never waits: a short count is the end unless *starved is set, which
    // means the decoder has not caught up yet and a later read goes on.
    virtual DWORD Read(DWORD frames, float* const destination[2], bool* starved) = 0;
};

// Opens the file at path; throws when it cannot be played.
using PlaySourceFactory = std::function<std::shared_ptr<IPlaySource>(const CString& path)>;
