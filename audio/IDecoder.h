// The interface of every decoder that turns a compressed file into integer
// PCM on a worker thread of its own (MP3 through ACM, anything through DirectShow).
#pragma once

#include <windows.h>
#include <mmreg.h>

class IDecoder {
public:
    // Stops the worker thread and waits for it.
    virtual ~IDecoder() = default;
    // The PCM format the decoder delivers.
    virtual WAVEFORMATEX GetFormat() const = 0;
    // True once the worker thread has ended (or never started).
    virtual bool IsFinished() const = 0;
    // Total length in seconds.
    virtual double GetDuration() const = 0;
    // Clamps seconds to 0..duration, moves the stream there and writes back
    // the position reached.
    virtual void Seek(double& seconds) = 0;
    // Copies up to frames whole frames to destination and returns how many.
    // A short count means end of stream, or an abort handle was signalled
    // (then *aborted is set when given). Without abort handles the call
    // waits until the frames arrive or the worker ends.
    virtual DWORD Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount,
                       bool* aborted = nullptr) = 0;
};
