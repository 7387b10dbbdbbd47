// One ACM conversion of an MP3 stream to 16-bit stereo PCM, one frame per call.
#pragma once

#include "Mp3StreamInfo.h"

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <vector>

class CAcmMp3Stream {
public:
    // Opens the codec for the stream; throws std::runtime_error when no
    // conversion exists. Asks for 2-channel 16-bit output first; a codec
    // that only converts to the stream's own channel count (Wine's) gets
    // that, and mono is widened here.
    explicit CAcmMp3Stream(const CMp3StreamInfo& info);
    ~CAcmMp3Stream();
    CAcmMp3Stream(const CAcmMp3Stream&) = delete;
    CAcmMp3Stream& operator=(const CAcmMp3Stream&) = delete;

    // The source buffer of one frame size to fill before Convert.
    BYTE* Source() { return source_.data(); }
    DWORD SourceSize() const { return static_cast<DWORD>(source_.size()); }
    // Converts the first length source bytes (0: only what the codec still
    // holds); false when the codec fails. used receives the source bytes the
    // codec took; frames point at the stereo 16-bit result.
    bool Convert(DWORD length, DWORD& used, const BYTE*& frames, DWORD& frameCount);

private:
    bool Open(const MPEGLAYER3WAVEFORMAT& source, WORD channels);

    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_ = {};
    bool prepared_ = false;
    WORD channels_ = 0;
    std::vector<BYTE> source_;
    std::vector<BYTE> destination_;
    std::vector<BYTE> output_;
    std::vector<BYTE> widened_;
};
