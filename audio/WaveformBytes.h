// The growing byte array the waveform decoders collect PCM in.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

// Grows in steps of an eighth, so that a size estimate that fell short costs
// little more memory than the sound itself (doubling could cost as much again).
inline void AppendWaveformBytes(std::vector<BYTE>& data, const BYTE* bytes, size_t count)
{
    if (data.size() + count > data.capacity())
        data.reserve(std::max(data.size() + count, data.capacity() + data.capacity() / 8 + 65536));
    data.insert(data.end(), bytes, bytes + count);
}
