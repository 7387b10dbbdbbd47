// Comparing what a decoder delivered with sox's decoding of the same file.
#pragma once

#include "IDecoder.h"
#include "SampleConversion.h"

#include <cmath>
#include <vector>

struct CStereo {
    std::vector<float> left, right;
    size_t Frames() const { return left.size(); }
};

// Reads up to frames frames from a decoder as floats; empty when the
// decoder's format does not convert.
inline CStereo ReadFloats(IDecoder& decoder, DWORD frames)
{
    WAVEFORMATEX format = decoder.GetFormat();
    std::vector<BYTE> bytes(static_cast<size_t>(frames) * format.nBlockAlign);
    DWORD got = decoder.Read(bytes.data(), frames, nullptr, 0);
    CStereo out;
    out.left.resize(got);
    out.right.resize(got);
    float* destination[2] = {out.left.data(), out.right.data()};
    if (!ConvertSamplesToFloat(destination, bytes.data(), format, 0, got)) return CStereo();
    return out;
}

inline CStereo SplitInterleaved(const std::vector<float>& interleaved)
{
    CStereo s;
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        s.left.push_back(interleaved[i]);
        s.right.push_back(interleaved[i + 1]);
    }
    return s;
}

// The offset (frames, within +-maxLag) at which ours[i + lag] best matches
// reference[i] for the window frames from frame from, by mean absolute
// difference of the left channel. Decoders of lossy formats differ in their
// leading delay.
inline long BestLag(const CStereo& ours, const CStereo& reference, size_t from, long maxLag, long window = 4096)
{
    long best = 0;
    double bestError = 1e300;
    for (long lag = -maxLag; lag <= maxLag; ++lag) {
        double error = 0;
        for (long i = 0; i < window; ++i) {
            long r = static_cast<long>(from) + i;
            long o = r + lag;
            if (o < 0 || o >= static_cast<long>(ours.Frames()) || r >= static_cast<long>(reference.Frames())) {
                error = 1e300;
                break;
            }
            error += std::fabs(ours.left[o] - reference.left[r]);
        }
        if (error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

// Root-mean-square difference over both channels where the two overlap,
// with ours shifted by lag.
inline double RmsDifference(const CStereo& ours, const CStereo& reference, long lag)
{
    double sum = 0;
    size_t count = 0;
    for (size_t r = 0; r < reference.Frames(); ++r) {
        long o = static_cast<long>(r) + lag;
        if (o < 0 || o >= static_cast<long>(ours.Frames())) continue;
        double dl = ours.left[o] - reference.left[r];
        double dr = ours.right[o] - reference.right[r];
        sum += dl * dl + dr * dr;
        count += 2;
    }
    return count ? std::sqrt(sum / count) : 1e300;
}

inline CStereo Slice(const CStereo& s, size_t from, size_t count)
{
    CStereo out;
    out.left.assign(s.left.begin() + from, s.left.begin() + from + count);
    out.right.assign(s.right.begin() + from, s.right.begin() + from + count);
    return out;
}

// Lossy decoders may deliver the encoder's delay and padding that sox
// trims: up to about three MP3 frames.
const double LOSSY_DURATION_TOLERANCE = 0.08;
