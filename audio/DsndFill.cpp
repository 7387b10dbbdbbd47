#include "DsndFill.h"

#include <cmath>
#include <cstring>

namespace dsnd {

namespace {

constexpr DWORD BLOCK_ALIGN = 4;

SHORT ToSample(float value)
{
    if (value > 1.0f) value = 1.0f;
    if (value < -1.0f) value = -1.0f;
    return static_cast<SHORT>(value * 32767.0f);
}

void WriteRegion(const float* const channels[2], DWORD first, DWORD count, void* region)
{
    auto* out = static_cast<SHORT*>(region);
    for (DWORD i = 0; i < count; ++i) {
        out[2 * i] = ToSample(channels[0][first + i]);
        out[2 * i + 1] = ToSample(channels[1][first + i]);
    }
}

} // namespace

HRESULT RestoreLostBuffer(IDirectSoundBuffer* buffer)
{
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_OK;
    // One attempt only: the caller holds the output lock, so a device that
    // keeps the buffer lost is retried on the next tick, not in a loop here.
    return buffer->Restore();
}

void WriteFrames(const float* const channels[2], DWORD frames, void* region1, DWORD bytes1, void* region2,
                 DWORD bytes2)
{
    DWORD first = region1 ? bytes1 / BLOCK_ALIGN : 0;
    if (first > frames) first = frames;
    WriteRegion(channels, 0, first, region1);
    DWORD second = region2 ? bytes2 / BLOCK_ALIGN : 0;
    if (second > frames - first) second = frames - first;
    WriteRegion(channels, first, second, region2);
}

bool FillBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, DWORD& writeCursor, float* const channels[2],
                const IAudioOutput::RenderCallback& callback)
{
    if (FAILED(RestoreLostBuffer(buffer))) return false;
    DWORD play = 0;
    DWORD write = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, &write))) return false;
    if (play < writeCursor) play += bufferBytes;
    DWORD frames = (play - writeCursor) / BLOCK_ALIGN;
    if (frames == 0) return true;

    std::memset(channels[0], 0, frames * sizeof(float));
    std::memset(channels[1], 0, frames * sizeof(float));
    if (callback) callback(channels, 2, frames, IAudioOutput::RS_RENDER);

    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(buffer->Lock(writeCursor, frames * BLOCK_ALIGN, &region1, &bytes1, &region2, &bytes2, 0))) return false;
    WriteFrames(channels, frames, region1, bytes1, region2, bytes2);
    buffer->Unlock(region1, bytes1, region2, bytes2);
    writeCursor = (writeCursor + frames * BLOCK_ALIGN) % bufferBytes;
    return true;
}

LONG VolumeToAttenuation(double volume)
{
    volume = ClampVolume(volume);
    if (volume == 0.0) return DSBVOLUME_MIN;
    double hundredths = std::trunc(2000.0 * std::log10(volume));
    if (hundredths < DSBVOLUME_MIN) return DSBVOLUME_MIN;
    return static_cast<LONG>(hundredths);
}

} // namespace dsnd
