#include "DsndFill.h"

#include <algorithm>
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

HRESULT RestoreLostBuffer(IDirectSoundBuffer* buffer, bool* restored)
{
    if (restored) *restored = false;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_OK;
    // One attempt only: the caller holds the output lock, so a device that
    // keeps the buffer lost is retried on the next tick, not in a loop here.
    hr = buffer->Restore();
    if (restored) *restored = SUCCEEDED(hr);
    return hr;
}

bool ClearBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes)
{
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(buffer->Lock(0, bufferBytes, &region1, &bytes1, &region2, &bytes2, 0))) return false;
    ZeroMemory(region1, bytes1);
    if (region2) ZeroMemory(region2, bytes2);
    return SUCCEEDED(buffer->Unlock(region1, bytes1, region2, bytes2));
}

namespace {

// Bytes from one cursor forward to another in the looping buffer.
DWORD Distance(DWORD from, DWORD to, DWORD bufferBytes)
{
    return to >= from ? to - from : to + bufferBytes - from;
}

DWORD WholeFrames(DWORD bytes)
{
    return (bytes + BLOCK_ALIGN - 1) / BLOCK_ALIGN * BLOCK_ALIGN;
}

// Plays the buffer looping with nothing kept: what the next fill writes just
// past the device's write cursor is the next thing heard.
bool PlayFromWriteCursor(IDirectSoundBuffer* buffer, DWORD bufferBytes, CFillCursor& cursor)
{
    if (FAILED(buffer->Play(0, 0, DSBPLAY_LOOPING))) return false;
    DWORD play = 0;
    DWORD write = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, &write))) return false;
    cursor.write = WholeFrames(write) % bufferBytes;
    cursor.lastPlay = cursor.write;
    cursor.replaceable = true;
    return true;
}

} // namespace

bool ResetBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, bool playing, CFillCursor& cursor)
{
    bool ok = !playing || SUCCEEDED(buffer->Stop());
    ok = ClearBuffer(buffer, bufferBytes) && ok;
    ok = SUCCEEDED(buffer->SetCurrentPosition(0)) && ok;
    cursor = CFillCursor();
    cursor.replaceable = true;
    if (!playing) return ok;
    // Never left stopped: a failed step above still ends with the buffer playing.
    return PlayFromWriteCursor(buffer, bufferBytes, cursor) && ok;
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

bool FillBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, CFillCursor& cursor, float* const channels[2],
                const IAudioOutput::RenderCallback& callback)
{
    bool restored = false;
    if (FAILED(RestoreLostBuffer(buffer, &restored))) return false;
    // A restored buffer is stopped and its content gone: clear it and play on.
    if (restored && !(ClearBuffer(buffer, bufferBytes) && PlayFromWriteCursor(buffer, bufferBytes, cursor)))
        return false;
    DWORD play = 0;
    DWORD write = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, &write))) return false;
    DWORD start = cursor.write;
    DWORD room = Distance(start, play, bufferBytes);
    if (cursor.replaceable) {
        // Kept sound still ahead of the play cursor stays; the device's own
        // lead cannot be written over any more.
        DWORD kept = Distance(cursor.lastPlay, cursor.write, bufferBytes);
        DWORD played = Distance(cursor.lastPlay, play, bufferBytes);
        kept = kept > played ? kept - played : 0;
        DWORD ahead = std::max(kept, WholeFrames(Distance(play, write, bufferBytes)));
        start = (play + ahead) % bufferBytes;
        room = ahead < bufferBytes ? bufferBytes - ahead : 0;
    }
    DWORD frames = room / BLOCK_ALIGN;
    if (frames == 0) return true;

    std::memset(channels[0], 0, frames * sizeof(float));
    std::memset(channels[1], 0, frames * sizeof(float));
    DWORD keep = callback ? callback(channels, 2, frames, IAudioOutput::RS_RENDER) : 0;
    if (keep > frames) keep = frames;

    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(buffer->Lock(start, frames * BLOCK_ALIGN, &region1, &bytes1, &region2, &bytes2, 0))) return false;
    WriteFrames(channels, frames, region1, bytes1, region2, bytes2);
    buffer->Unlock(region1, bytes1, region2, bytes2);
    cursor.write = (start + keep * BLOCK_ALIGN) % bufferBytes;
    cursor.replaceable = keep < frames;
    cursor.lastPlay = play;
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
