#include "PcmFifo.h"

#include <cstring>
#include <stdexcept>

CPcmFifo::CPcmFifo() : needData_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!needData_.IsValid()) throw std::runtime_error("");
}

void CPcmFifo::Allocate(DWORD capacity, DWORD blockAlign)
{
    std::vector<BYTE> bytes(static_cast<size_t>(capacity) * blockAlign);
    CLock hold(lock_);
    bytes_.swap(bytes);
    capacity_ = capacity;
    blockAlign_ = blockAlign;
    count_ = 0;
}

DWORD CPcmFifo::Read(void* destination, DWORD frames, const HANDLE* abortHandles, DWORD abortCount, bool* aborted,
                     HANDLE worker)
{
    if (frames == 0) return 0;
    BYTE* out = static_cast<BYTE*>(destination);
    DWORD delivered = 0;
    HANDLE waits[MAXIMUM_WAIT_OBJECTS];
    if (abortCount > MAXIMUM_WAIT_OBJECTS - 1) abortCount = MAXIMUM_WAIT_OBJECTS - 1;
    for (DWORD i = 0; i < abortCount; ++i) waits[i] = abortHandles[i];
    DWORD waitCount = abortCount;
    if (worker) waits[waitCount++] = worker;
    for (;;) {
        {
            CLock hold(lock_);
            DWORD n = frames - delivered < count_ ? frames - delivered : count_;
            if (n > 0) {
                size_t bytes = static_cast<size_t>(n) * blockAlign_;
                std::memcpy(out + static_cast<size_t>(delivered) * blockAlign_, bytes_.data(), bytes);
                std::memmove(bytes_.data(), bytes_.data() + bytes, static_cast<size_t>(count_ - n) * blockAlign_);
                count_ -= n;
                delivered += n;
            }
        }
        if (delivered == frames) return delivered;
        SignalNeedData();
        DWORD result = waitCount ? WaitForMultipleObjects(waitCount, waits, FALSE, 1) : WAIT_OBJECT_0;
        if (result < WAIT_OBJECT_0 + abortCount) {
            if (aborted) *aborted = true;
            return delivered;
        }
        if (result == WAIT_TIMEOUT) continue;
        // The worker ended (or there is none, or the wait failed): what is
        // still buffered is delivered before the end is reported.
        CLock hold(lock_);
        if (count_ == 0) return delivered;
    }
}

DWORD CPcmFifo::Clear()
{
    CLock hold(lock_);
    count_ = 0;
    return ++generation_;
}

DWORD CPcmFifo::Generation()
{
    CLock hold(lock_);
    return generation_;
}

bool CPcmFifo::Append(const BYTE* frames, DWORD count, DWORD generation, const HANDLE* stopHandles,
                      DWORD stopCount)
{
    HANDLE waits[MAXIMUM_WAIT_OBJECTS];
    if (stopCount > MAXIMUM_WAIT_OBJECTS - 1) stopCount = MAXIMUM_WAIT_OBJECTS - 1;
    for (DWORD i = 0; i < stopCount; ++i) waits[i] = stopHandles[i];
    waits[stopCount] = needData_.Get();
    while (count > 0) {
        bool full;
        {
            CLock hold(lock_);
            if (generation != generation_) return false;
            DWORD room = capacity_ - count_;
            DWORD n = count < room ? count : room;
            std::memcpy(bytes_.data() + static_cast<size_t>(count_) * blockAlign_, frames,
                        static_cast<size_t>(n) * blockAlign_);
            count_ += n;
            frames += static_cast<size_t>(n) * blockAlign_;
            count -= n;
            full = count_ == capacity_;
        }
        if (full && count > 0) {
            DWORD result = WaitForMultipleObjects(stopCount + 1, waits, FALSE, INFINITE);
            if (result != WAIT_OBJECT_0 + stopCount) return false;
        }
    }
    return true;
}
