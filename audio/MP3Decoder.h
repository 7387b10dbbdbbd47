// MP3 files decoded frame by frame by the system's ACM codec on a worker
// thread, delivered as 16-bit stereo PCM through a bounded FIFO.
#pragma once

#include "CString.h"
#include "CriticalSection.h"
#include "HandleOwner.h"
#include "FifoDecoder.h"
#include "Mp3StreamInfo.h"

class CMP3Decoder : public CFifoDecoder {
public:
    // Throws std::runtime_error naming the file and the reason when the file
    // cannot be opened or holds no MP3 stream. Decoding starts behind a
    // Xing/Info frame. bufferSeconds 0 means one second.
    CMP3Decoder(const CString& path, double bufferSeconds);
    ~CMP3Decoder() override;

    WAVEFORMATEX GetFormat() const override { return format_; }
    double GetDuration() const override { return duration_; }
    void Seek(double& seconds) override;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Decode();
    // The file offset a seek asked for, or -1 when none is pending; with a
    // seek, also the FIFO generation that belongs to it.
    LONGLONG TakePendingSeek(DWORD& generation);

    CString path_;
    double duration_ = 0;
    WAVEFORMATEX format_ = {};
    CHandleOwner file_;
    CMp3StreamInfo info_;
    CHandleOwner stop_;
    CCriticalSection seekLock_;
    LONGLONG pendingSeek_ = -1;
};
