// IAudioOutput: what the player needs of a sound output. CDsndPlayer is the
// real one; tests drive the player through a fake that renders on demand.
#pragma once

#include <windows.h>

#include <functional>

class IAudioOutput {
public:
    enum CRenderState { RS_BEGIN = 0, RS_RENDER = 1, RS_END = 2 };

    // (channels, channel count, frames, state): fill frames floats per channel
    // and return how many leading frames are sound to keep; the rest is silence
    // that a later render may replace (nothing to play yet), so that sound
    // arriving later is heard as early as the device allows rather than a
    // whole buffer later. RS_BEGIN and RS_END come with no buffers and 0 frames.
    using RenderCallback = std::function<DWORD(float* const* channels, int channelCount, DWORD frames,
                                               CRenderState state)>;

    virtual ~IAudioOutput() = default;
    virtual bool Initialize() = 0;
    virtual void SetRenderCallback(RenderCallback callback) = 0;
    // 0..1; anything else (NaN included) is clamped into that range.
    virtual void SetVolume(double volume) = 0;
    virtual bool SetFrequency(DWORD hz) = 0;
    // The rate the output plays at now; 0 when it cannot tell.
    virtual DWORD GetFrequency() = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // Drops everything buffered so that the next render is heard next; false
    // when the device refused a step (it still plays on).
    virtual bool Reset() = 0;
    // Frames the output holds ahead of the speaker.
    virtual DWORD GetBufferFrames() const = 0;
};

// v limited to 0..1; NaN counts as 0.
inline double ClampVolume(double volume)
{
    if (!(volume > 0.0)) return 0.0;
    return volume > 1.0 ? 1.0 : volume;
}
