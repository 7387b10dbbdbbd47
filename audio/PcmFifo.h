// The bounded PCM queue between a decoder's worker (which appends) and its
// reader (which takes from the head), with the read contract every decoder
// shares. A ring: reading moves the head, never the frames still queued. Each Clear starts a new generation, so that frames a worker
// decoded for the old position can be told apart and dropped.
#pragma once

#include "CriticalSection.h"
#include "HandleOwner.h"

#include <windows.h>

#include <vector>

class CPcmFifo {
public:
    CPcmFifo();
    CPcmFifo(const CPcmFifo&) = delete;
    CPcmFifo& operator=(const CPcmFifo&) = delete;

    // Sets the size (frames) and frame size (bytes); empties the queue.
    void Allocate(DWORD capacity, DWORD blockAlign);

    // Reader side. Takes up to frames frames; while short, wakes the worker
    // and waits 1 ms at a time for an abort handle or the end of worker
    // (which may be null: no worker). A short count means end or abort.
    DWORD Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount, bool* aborted,
               HANDLE worker);
    // Empties the queue and starts a new generation, which it returns.
    DWORD Clear();
    DWORD Generation();
    void SignalNeedData() { SetEvent(needData_.Get()); }

    // Worker side. Appends frames made for the given generation; when the
    // queue is full, waits for one of stopHandles (in order) or the need-data
    // event. False when a stop handle ended the wait or the generation has
    // changed: the rest is dropped.
    bool Append(const BYTE* frames, DWORD count, DWORD generation, const HANDLE* stopHandles, DWORD stopCount);

private:
    // Copy frames at the head out, or at the tail in, across the buffer's end;
    // the caller holds the lock and has checked the count or the room.
    void CopyOut(BYTE* destination, DWORD frames) const;
    void CopyIn(const BYTE* source, DWORD frames);

    CCriticalSection lock_;
    CHandleOwner needData_;
    std::vector<BYTE> bytes_;
    DWORD capacity_ = 0;
    DWORD blockAlign_ = 0;
    // The first queued frame and the number queued; both in frames.
    DWORD head_ = 0;
    DWORD count_ = 0;
    DWORD generation_ = 0;
};
