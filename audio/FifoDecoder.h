// What both decoders share: a worker thread that fills a CPcmFifo, and the
// reads and end test over them.
#pragma once

#include "HandleOwner.h"
#include "IDecoder.h"
#include "PcmFifo.h"

class CFifoDecoder : public IDecoder {
public:
    bool IsFinished() const override
    {
        return !thread_.IsValid() || WaitForSingleObject(thread_.Get(), 0) == WAIT_OBJECT_0;
    }
    DWORD Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount,
               bool* aborted = nullptr) override
    {
        return fifo_.Read(destination, frames, abortHandles, abortCount, aborted, thread_.Get());
    }

protected:
    CPcmFifo fifo_;
    // The worker; each derived destructor stops it and waits for it.
    CHandleOwner thread_;
};
