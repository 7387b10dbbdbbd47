/*
 * A bounded ring of PCM frames between a worker that appends and a reader that takes, with head,
 * count, generation and buffer touched only under one critical section. Read copies from the head
 * and, while short, sets the auto-reset need-data event that a full Append waits on. Append writes
 * at head plus count modulo capacity. Clear bumps the generation that Append rechecks on each
 * pass, so frames made for an old position stop going in.
 */
#include "PcmFifo.h"

#include <cstring>
#include <stdexcept>

CPcmFifo::CPcmFifo() : needData_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    // The event is auto-reset, so each SetEvent releases at most one waiting Append; when it
    // cannot be made, the constructor throws.
    if (!needData_.IsValid()) throw std::runtime_error("");
}

void CPcmFifo::Allocate(DWORD capacity, DWORD blockAlign)
{
    // Made before the lock and declared before hold, so both this allocation and the freeing of
    // the old buffer, which the swap leaves in bytes, run outside the lock.
    std::vector<BYTE> bytes(static_cast<size_t>(capacity) * blockAlign);
    CLock hold(lock_);
    bytes_.swap(bytes);
    capacity_ = capacity;
    blockAlign_ = blockAlign;
    head_ = 0;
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
            // The smaller of what is still wanted and what is queued: 100 wanted, 40 delivered and
            // 25 queued gives 25.
            DWORD n = frames - delivered < count_ ? frames - delivered : count_;
            if (n > 0) {
                CopyOut(out + static_cast<size_t>(delivered) * blockAlign_, n);
                head_ = (head_ + n) % capacity_;
                count_ -= n;
                delivered += n;
            }
        }
        if (delivered == frames) return delivered;
        SignalNeedData();
        // With nothing to wait on, the result counts as the worker's end, so Read drains what is
        // queued and returns without blocking.
        DWORD result = waitCount ? WaitForMultipleObjects(waitCount, waits, FALSE, 1) : WAIT_OBJECT_0;
        // Aborts take the lowest indices, and the lowest signalled index is the one reported, so
        // an abort wins over the worker's end.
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
    head_ = 0;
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
            // Checked under the lock that Clear takes, so once Clear returns no frame of an older
            // generation is copied in.
            if (generation != generation_) return false;
            DWORD room = capacity_ - count_;
            DWORD n = count < room ? count : room;
            CopyIn(frames, n);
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

void CPcmFifo::CopyOut(BYTE* destination, DWORD frames) const
{
    // Up to the end of the buffer, then on from its start.
    DWORD first = capacity_ - head_ < frames ? capacity_ - head_ : frames;
    // Example: capacity 8, head 6, 5 frames gives first = 2 (slots 6 and 7), then 3 from slot 0.
    std::memcpy(destination, bytes_.data() + static_cast<size_t>(head_) * blockAlign_,
                static_cast<size_t>(first) * blockAlign_);
    std::memcpy(destination + static_cast<size_t>(first) * blockAlign_, bytes_.data(),
                static_cast<size_t>(frames - first) * blockAlign_);
}

void CPcmFifo::CopyIn(const BYTE* source, DWORD frames)
{
    // A full (or not yet allocated) queue takes nothing.
    if (frames == 0) return;
    DWORD tail = (head_ + count_) % capacity_;
    DWORD first = capacity_ - tail < frames ? capacity_ - tail : frames;
    std::memcpy(bytes_.data() + static_cast<size_t>(tail) * blockAlign_, source,
                static_cast<size_t>(first) * blockAlign_);
    std::memcpy(bytes_.data(), source + static_cast<size_t>(first) * blockAlign_,
                static_cast<size_t>(frames - first) * blockAlign_);
}
