// CWaveform: the picture of a sound file as minimum/maximum pairs per span,
// one signed byte each, for at most two channels.
#pragma once

#include <windows.h>

#include <memory>

class CWaveform {
public:
    using Peaks = std::shared_ptr<signed char[]>;

    // An empty record: no points, no channels; stands for a file whose
    // decoding failed, so that it is not asked for again.
    CWaveform() = default;

    bool IsEmpty() const { return points == 0; }

    // Per channel (index 0 and 1), points entries each; channel 1 is empty
    // for one channel.
    Peaks minimum[2];
    Peaks maximum[2];
    int points = 0;
    int channels = 0;
    // Seconds covered by the bytes the peaks came from.
    double duration = 0.0;
    // Larger for a more recently used record; the cache evicts the smallest.
    LONGLONG useStamp = 0;
};

using WaveformPtr = std::shared_ptr<CWaveform>;
