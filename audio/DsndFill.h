// The pieces of one DirectSound output tick that need no device of their own:
// restoring a lost buffer, refilling the played part of the looping buffer,
// and the volume scale.
#pragma once

#include "AudioOutput.h"

#include <dsound.h>

namespace dsnd {

// Where the next fill of a looping buffer writes. Behind write lies sound to
// keep; with replaceable set, what follows it up to the play cursor of the
// last fill is silence that the next fill writes over, starting as close to
// the play cursor as the device allows.
struct CFillCursor {
    DWORD write = 0;
    bool replaceable = false;
    DWORD lastPlay = 0;
};

// One attempt to restore a lost buffer: S_OK when it was not lost or is back,
// DSERR_BUFFERLOST when it stays lost (the next tick tries again), or the
// error of GetStatus or Restore. restored (when given) tells whether it was
// lost and is back: then it is stopped and its content is gone.
HRESULT RestoreLostBuffer(IDirectSoundBuffer* buffer, bool* restored = nullptr);

// Zeroes the whole buffer of bufferBytes; false when it cannot be locked.
bool ClearBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes);

// Drops everything buffered: stops the buffer, zeroes it, rewinds it and,
// when playing, plays it looping again with the cursor just past the
// device's write cursor, so that the next fill is heard next. False when a
// step failed; a playing buffer is still asked to play.
bool ResetBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, bool playing, CFillCursor& cursor);

// Interleaves frames of two float channels as 16-bit stereo into the locked
// regions: each sample clamped to -1..1, times 32767, cut toward zero; the
// first region takes as many whole frames as it holds, the second the rest.
void WriteFrames(const float* const channels[2], DWORD frames, void* region1, DWORD bytes1, void* region2,
                 DWORD bytes2);

// Renders through the callback (silence without one) the frames from the
// cursor up to the play cursor into the looping buffer of bufferBytes, and
// moves the cursor behind the frames the callback keeps. After replaceable
// silence the fill starts where the kept sound ends, or just past the
// device's write cursor once that has been played. A buffer found lost is
// restored, cleared and played again from just past its write cursor.
// channels hold at least bufferBytes / 4 floats each. False when the tick
// wrote nothing because of an error.
bool FillBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, CFillCursor& cursor, float* const channels[2],
                const IAudioOutput::RenderCallback& callback);

// Hundredths of a decibel for a volume of 0..1: 2000 x log10(v) cut toward
// zero, -10000 at 0 and below that floor.
LONG VolumeToAttenuation(double volume);

} // namespace dsnd
