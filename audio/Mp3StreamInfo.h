// The MP3 stream parser: where the first frame is, what its header says, and
// the Xing/Info tag of variable-bitrate files.
#pragma once

#include <windows.h>

#include <vector>

struct CMp3StreamInfo {
    DWORD fileSize = 0;
    DWORD firstFrame = 0;       // file offset of the first valid frame header
    DWORD sampleRate = 0;       // Hz
    DWORD bitrate = 0;          // kbit/s, 0 for free format
    DWORD channelMode = 0;      // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    DWORD padding = 0;          // of the first frame
    DWORD samplesPerFrame = 0;
    DWORD frameSize = 0;        // bytes of the first frame
    DWORD frameCount = 0;       // audio frames from a Xing/Info tag, else 0 (also when the file cannot hold them)
    DWORD firstAudioFrame = 0;  // file offset of the first frame of sound: behind a Xing/Info frame
    DWORD byteCount = 0;        // from a Xing/Info tag, else 0
    std::vector<DWORD> seekTable; // 100 entries 0..255 and a closing 256, or empty
};

// Opens the file with full sharing and parses it; false when it cannot be
// opened or is not an MP3 stream.
bool ParseMp3File(const wchar_t* path, CMp3StreamInfo& info);
// Fills info from an open file; the file position is left wherever parsing stopped.
bool ParseMp3Stream(CMp3StreamInfo& info, HANDLE file);
bool IsMp3FrameHeader(const BYTE header[4]);
// Length in seconds.
double Mp3Duration(const CMp3StreamInfo& info);
// File offset of the frame at fraction 0..1 of the stream, at most the file size.
DWORD Mp3SeekOffset(const CMp3StreamInfo& info, double fraction);
