// One open sound file for playback, read as two channels of floats: WAV and
// AIFF straight from the file, MP3 through CMP3Decoder, anything else through
// CDshowDecoder.
#pragma once

#include "CString.h"
#include "HandleOwner.h"
#include "IDecoder.h"

#include <memory>
#include <vector>

class CSoundSource {
public:
    // Opens the file by its extension (case ignored); throws
    // std::runtime_error naming the file and the reason when the file cannot
    // be played. Nothing stays open after a throw.
    explicit CSoundSource(const CString& path);
    CSoundSource(const CSoundSource&) = delete;
    CSoundSource& operator=(const CSoundSource&) = delete;
    // Closes the file. The owner takes the decoder out first (TakeDecoder);
    // one left inside is destroyed here, which waits for its worker.
    ~CSoundSource();

    WAVEFORMATEX GetFormat() const;
    // Seconds delivered since the last seek.
    double GetPosition() const;
    // Moves the play position; writes back the seconds reached.
    void Seek(double& seconds);
    // Reads up to frames frames into destination[0] and destination[1];
    // returns how many. Never throws: every failure reads as the end (0).
    // With starved the read never waits for the decoder: a short count with
    // *starved set means it has not decoded that far yet, not the end.
    DWORD Read(DWORD frames, float* const destination[2], bool* starved = nullptr);
    // Hands the decoder over to the caller, who destroys it where waiting for
    // its worker thread is harmless.
    std::unique_ptr<IDecoder> TakeDecoder();

private:
    DWORD ReadOwn(DWORD frames);
    // What the decoder holds now, without waiting for more.
    DWORD ReadDecoded(DWORD frames, bool& starved);

    CString path_;
    DWORD position_ = 0;
    std::unique_ptr<IDecoder> decoder_;
    // Always set: given to the decoder as an abort handle, it makes a read
    // return what is queued at once.
    CHandleOwner noWait_;
    CHandleOwner file_;
    WAVEFORMATEX format_ = {};
    DWORD dataSize_ = 0;
    DWORD dataOffset_ = 0;
    int bigEndian_ = 0;
    DWORD bytePosition_ = 0;
    std::vector<BYTE> buffer_;
};
