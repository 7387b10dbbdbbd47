/*
 * Tests CPcmFifo, a queue of whole frames with a fixed capacity and block alignment. Append copies
 * frames in, tagged with a generation that Clear changes, and Read copies them out from the head.
 * Read stops short when the queue runs dry and an abort event or an ended worker handle is
 * signaled. Append fails when a stop event ends its wait for room or its generation is stale.
 * Every byte of a frame holds the frame's index, so the checks cover both order and content.
 */
#include "HandleOwner.h"
#include "PcmFifo.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds count four-byte frames, every byte of the i-th holding first + i; Frames(1, 6) gives
// 1,1,1,1,2,2,2,2 up to 6,6,6,6.
std::vector<BYTE> Frames(BYTE first, DWORD count)
{
    std::vector<BYTE> bytes;
    for (DWORD i = 0; i < count; ++i) bytes.insert(bytes.end(), 4, static_cast<BYTE>(first + i));
    return bytes;
}

// Returns at once, so its thread handle becomes signaled as soon as the thread ends.
DWORD WINAPI Quit(void*)
{
    return 0;
}

} // namespace

TEST(PcmFifoTest, ReadsFromTheHeadAndReportsAbort)
{
    CPcmFifo fifo;
    fifo.Allocate(8, 4);
    std::vector<BYTE> frames = Frames(1, 6);
    ASSERT_TRUE(fifo.Append(frames.data(), 6, fifo.Generation(), nullptr, 0));

    // Created signaled, so any Read that finds too few frames returns at once instead of waiting.
    CHandleOwner abort(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    CHandleOwner worker(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE aborts[] = {abort.Get()};
    std::vector<BYTE> out(40, 0);
    bool aborted = false;
    // A read of zero frames returns zero and leaves aborted false, although the abort is signaled.
    EXPECT_EQ(0u, fifo.Read(out.data(), 0, aborts, 1, &aborted, worker.Get()));
    EXPECT_FALSE(aborted);
    EXPECT_EQ(4u, fifo.Read(out.data(), 4, aborts, 1, &aborted, worker.Get()));
    EXPECT_EQ(Frames(1, 4), std::vector<BYTE>(out.begin(), out.begin() + 16));
    // Two left: asking for five ends at the abort with what was there.
    EXPECT_EQ(2u, fifo.Read(out.data(), 5, aborts, 1, &aborted, worker.Get()));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(Frames(5, 2), std::vector<BYTE>(out.begin(), out.begin() + 8));
}

TEST(PcmFifoTest, EndedWorkerDeliversWhatIsBufferedFirst)
{
    CPcmFifo fifo;
    fifo.Allocate(8, 4);
    std::vector<BYTE> frames = Frames(1, 3);
    ASSERT_TRUE(fifo.Append(frames.data(), 3, fifo.Generation(), nullptr, 0));
    CHandleOwner worker(CreateThread(nullptr, 0, Quit, nullptr, 0, nullptr));
    WaitForSingleObject(worker.Get(), INFINITE);
    std::vector<BYTE> out(40, 0);
    // With no aborts, the ended thread's handle ends the wait, but only after the three buffered
    // frames are copied out.
    EXPECT_EQ(3u, fifo.Read(out.data(), 10, nullptr, 0, nullptr, worker.Get()));
    EXPECT_EQ(0u, fifo.Read(out.data(), 10, nullptr, 0, nullptr, worker.Get()));
    // With neither aborts nor a worker handle, an empty queue still returns zero.
    EXPECT_EQ(0u, fifo.Read(out.data(), 10, nullptr, 0, nullptr, nullptr));
}

TEST(PcmFifoTest, FullQueueWaitsAndAClearDropsTheOldGeneration)
{
    CPcmFifo fifo;
    fifo.Allocate(4, 4);
    CHandleOwner stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE stops[] = {stop.Get()};
    DWORD generation = fifo.Generation();
    std::vector<BYTE> frames = Frames(1, 6);
    // Full after four: the wait ends at the stop event and the rest is dropped.
    SetEvent(stop.Get());
    EXPECT_FALSE(fifo.Append(frames.data(), 6, generation, stops, 1));
    ResetEvent(stop.Get());

    // Clear empties the queue, and the new generation it returns makes Append refuse any producer
    // still holding the old one.
    DWORD next = fifo.Clear();
    EXPECT_NE(generation, next);
    EXPECT_FALSE(fifo.Append(frames.data(), 2, generation, stops, 1));
    // frames.data() + 8 is the third frame, so frames 3 and 4 are queued; the four kept by the
    // stopped Append were dropped by Clear.
    EXPECT_TRUE(fifo.Append(frames.data() + 8, 2, next, stops, 1));
    std::vector<BYTE> out(40, 0);
    CHandleOwner abort(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE aborts[] = {abort.Get()};
    EXPECT_EQ(2u, fifo.Read(out.data(), 4, aborts, 1, nullptr, nullptr));
    EXPECT_EQ(Frames(3, 2), std::vector<BYTE>(out.begin(), out.begin() + 8));
}

// Appends and reads of every size, the head going round the buffer's end many
// times: the frames come out in the order they went in.
TEST(PcmFifoTest, FramesKeepTheirOrderRoundTheRing)
{
    const DWORD capacity = 7, blockAlign = 3;
    CPcmFifo fifo;
    fifo.Allocate(capacity, blockAlign);
    CHandleOwner abort(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE aborts[] = {abort.Get()};
    DWORD written = 0, read = 0, queued = 0;
    for (int step = 0; step < 200; ++step) {
        // The modulus keeps each append within the free room and each take within what is queued,
        // so neither call waits; step 0 appends 3 % 8 = 3 and takes 1 % 4 = 1.
        DWORD append = (step * 5 + 3) % (capacity - queued + 1);
        std::vector<BYTE> in;
        for (DWORD i = 0; i < append; ++i, ++written) in.insert(in.end(), blockAlign, static_cast<BYTE>(written));
        ASSERT_TRUE(fifo.Append(in.data(), append, fifo.Generation(), nullptr, 0));
        queued += append;

        DWORD take = (step * 3 + 1) % (queued + 1);
        // One guard byte past the requested frames, checked below to catch a write beyond take
        // frames.
        std::vector<BYTE> out(static_cast<size_t>(take) * blockAlign + 1, 0xEE);
        ASSERT_EQ(take, fifo.Read(out.data(), take, aborts, 1, nullptr, nullptr)) << step;
        for (DWORD i = 0; i < take; ++i, ++read)
            for (DWORD b = 0; b < blockAlign; ++b)
                ASSERT_EQ(static_cast<BYTE>(read), out[i * blockAlign + b]) << "step " << step << ", frame " << read;
        EXPECT_EQ(0xEE, out.back()) << step;
        queued -= take;
    }
    // Over 70 frames read through a ring of 7 means the head wrapped at least ten times.
    EXPECT_GT(read, 10 * capacity);
}
