/*
 * Tests CWaveformFactory, which queues waveform requests by path and computes them on a worker
 * thread with a supplied compute function, handing results back through TakeResults. Gate stands
 * in for that function: each computation records its path, signals that it started and blocks
 * until the test opens the gate. This lets a test stack requests behind a running one, then check
 * queue order, merging of paths that differ only in case, priority of the selected path,
 * cancelling and shutdown. Collect polls because results arrive asynchronously, and CollectSettled
 * waits longer to catch results that must not appear.
 */
#include "WaveformFactory.h"

#include "Bounded.h"
#include "CriticalSection.h"
#include "HandleOwner.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

// A compute function the test opens like a gate. Each computation records
// its path and waits for the gate, the factory's stop or its cancel; paths
// holding "bad" fail with memory exhaustion, "empty" give no waveform.
class Gate {
public:
    // open_ is manual-reset, so one Open releases every later computation too; started_ is
    // auto-reset, so each WaitStarted consumes one start.
    Gate() : open_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), started_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Gate()
    {
        CloseHandle(open_);
        CloseHandle(started_);
    }

    CWaveformFactory::ComputeFunction Function()
    {
        // Captures this, so the Gate must outlive the factory; each test declares its gate before
        // its factory, which is then destroyed first.
        return [this](const CWaveformFactory::CParams& request, HANDLE stop) -> WaveformPtr {
            {
                // Recorded under the lock because the worker writes while the test thread reads
                // Computed.
                CLock hold(lock_);
                computed_.push_back(request.path);
            }
            SetEvent(started_);
            // Goes on only when open_ is set; a factory stop, a cancel of this request or the 10 s
            // timeout throws, so the job ends without a waveform.
            HANDLE waits[] = {open_, stop, request.cancelEvent.Get()};
            if (WaitForMultipleObjects(3, waits, FALSE, 10000) != WAIT_OBJECT_0) throw std::runtime_error("");
            // bad throws bad_alloc to check that memory exhaustion is handled like any other
            // failure.
            if (request.path.Find(L"bad") >= 0) throw std::bad_alloc();
            if (request.path.Find(L"empty") >= 0) return nullptr;
            auto waveform = std::make_shared<CWaveform>();
            waveform->points = request.points;
            return waveform;
        };
    }
    void Open() { SetEvent(open_); }
    bool WaitStarted() { return WaitForSingleObject(started_, 5000) == WAIT_OBJECT_0; }
    // Returns a copy taken under the lock.
    std::vector<CString> Computed()
    {
        CLock hold(lock_);
        return computed_;
    }

private:
    HANDLE open_;
    HANDLE started_;
    CCriticalSection lock_;
    std::vector<CString> computed_;
};

// Takes results until count paths arrived or 5 s passed.
CWaveformFactory::Results Collect(CWaveformFactory& factory, size_t count)
{
    // Up to 500 polls 10 ms apart, about 5 s; TakeResults returns false when there is nothing new.
    CWaveformFactory::Results all;
    for (int i = 0; i < 500 && all.size() < count; ++i) {
        CWaveformFactory::Results some;
        if (factory.TakeResults(some)) all.insert(some.begin(), some.end());
        else Sleep(10);
    }
    return all;
}

// As Collect, then 100 ms more for results that should not come.
CWaveformFactory::Results CollectSettled(CWaveformFactory& factory, size_t count)
{
    CWaveformFactory::Results results = Collect(factory, count);
    Sleep(100);
    CWaveformFactory::Results late;
    factory.TakeResults(late);
    results.insert(late.begin(), late.end());
    return results;
}

void RequestAll(CWaveformFactory& factory, std::initializer_list<const wchar_t*> paths)
{
    // Each request asks for 3000 points, the value the first test reads back.
    for (const wchar_t* path : paths) factory.Request(path, false, 3000, 0);
}

using Paths = std::vector<CString>;

} // namespace

TEST(WaveformFactoryTest, OneRequestPerPathInAnyCaseAndResultsTakenOnce)
{
    Gate gate;
    CWaveformFactory factory(gate.Function());
    // The two case variants of one path merge into one request and the empty path is ignored, so
    // five calls make three jobs.
    RequestAll(factory, {L"D:\\A.wav", L"d:\\a.WAV", L"", L"d:\\bad.wav", L"d:\\empty.wav"});
    EXPECT_TRUE(factory.IsRequested(L"D:\\a.wav"));
    EXPECT_FALSE(factory.IsRequested(L""));
    gate.Open();
    CWaveformFactory::Results results = Collect(factory, 3);
    ASSERT_EQ(3u, results.size());
    // Results are keyed by the lowercased path, as gate.Computed also shows.
    EXPECT_EQ(3000, results[L"d:\\a.wav"]->points);
    // A failing file, memory exhaustion included, leaves an empty record and the worker goes on.
    EXPECT_TRUE(results[L"d:\\bad.wav"]->IsEmpty());
    EXPECT_TRUE(results[L"d:\\empty.wav"]->IsEmpty());
    EXPECT_EQ(Paths({L"d:\\a.wav", L"d:\\bad.wav", L"d:\\empty.wav"}), gate.Computed());
    // Once taken, a result is no longer requested, and a second TakeResults finds nothing.
    EXPECT_FALSE(factory.IsRequested(L"d:\\a.wav"));
    CWaveformFactory::Results again;
    EXPECT_FALSE(factory.TakeResults(again));
}

TEST(WaveformFactoryTest, TheSelectedFileGoesFirst)
{
    Gate gate;
    CWaveformFactory factory(gate.Function());
    // busy.wav holds the worker, so the later requests wait in the queue.
    RequestAll(factory, {L"busy.wav"});
    ASSERT_TRUE(gate.WaitStarted());
    RequestAll(factory, {L"x.wav", L"y.wav", L"z.wav"});
    // Selecting a path moves its queued request ahead; z2 selected later goes ahead of z, which
    // still keeps its place before the unselected x and y.
    factory.SetSelectedPath(L"Z.WAV");
    RequestAll(factory, {L"w.wav", L"Z2.wav"});
    factory.SetSelectedPath(L"z2.wav");
    RequestAll(factory, {L"v.wav"});
    gate.Open();
    Collect(factory, 7);
    EXPECT_EQ(Paths({L"busy.wav", L"z2.wav", L"z.wav", L"x.wav", L"y.wav", L"w.wav", L"v.wav"}), gate.Computed());

    // A request for the selected path jumps the queue.
    Gate closed;
    CWaveformFactory third(closed.Function());
    RequestAll(third, {L"busy.wav"});
    ASSERT_TRUE(closed.WaitStarted());
    third.SetSelectedPath(L"S.wav");
    // s.wav arrives after the selection was set and still runs before a.wav, which was queued
    // first.
    RequestAll(third, {L"a.wav", L"s.wav"});
    closed.Open();
    Collect(third, 3);
    EXPECT_EQ(Paths({L"busy.wav", L"s.wav", L"a.wav"}), closed.Computed());
}

TEST(WaveformFactoryTest, CancellingKeepsOnlyTheSelectedFile)
{
    Gate gate;
    CWaveformFactory factory(gate.Function());
    factory.SetSelectedPath(L"sel.wav");
    RequestAll(factory, {L"running.wav"});
    ASSERT_TRUE(gate.WaitStarted());
    RequestAll(factory, {L"x.wav", L"sel.wav", L"y.wav"});
    // Drops the running job and the queue except the selected path: running.wav had started, so
    // both it and sel.wav were computed, but only sel.wav gives a result.
    factory.CancelRequests();
    EXPECT_FALSE(factory.IsRequested(L"x.wav"));
    EXPECT_FALSE(factory.IsRequested(L"running.wav"));
    // The selected file stays requested, so a repaint does not queue it twice.
    EXPECT_TRUE(factory.IsRequested(L"sel.wav"));
    gate.Open();
    CWaveformFactory::Results results = CollectSettled(factory, 1);
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(1u, results.count(L"sel.wav"));
    EXPECT_EQ(Paths({L"running.wav", L"sel.wav"}), gate.Computed());
}

TEST(WaveformFactoryTest, CancellingKeepsWhatIsWantedAgain)
{
    Gate gate;
    CWaveformFactory factory(gate.Function());
    RequestAll(factory, {L"long.wav"});
    ASSERT_TRUE(gate.WaitStarted());
    RequestAll(factory, {L"shown.wav", L"gone.wav"});
    // A repaint that shows the long file and another one again.
    factory.CancelRequestsExcept({L"LONG.WAV", L"Shown.wav"});
    EXPECT_TRUE(factory.IsRequested(L"long.wav"));
    EXPECT_TRUE(factory.IsRequested(L"shown.wav"));
    EXPECT_FALSE(factory.IsRequested(L"gone.wav"));
    gate.Open();
    CWaveformFactory::Results results = CollectSettled(factory, 2);
    EXPECT_EQ(2u, results.size());
    EXPECT_EQ(1u, results.count(L"long.wav"));
    EXPECT_EQ(Paths({L"long.wav", L"shown.wav"}), gate.Computed()) << "the long file was decoded once";
}

TEST(WaveformFactoryTest, FinishedResultsStayRequestedAfterCancelling)
{
    Gate gate;
    gate.Open();
    CWaveformFactory factory(gate.Function());
    RequestAll(factory, {L"done.wav"});
    // Waits until done.wav has been computed, then 50 ms more, so the cancel comes after it
    // finished.
    for (int i = 0; i < 500 && gate.Computed().empty(); ++i) Sleep(10);
    Sleep(50);
    factory.CancelRequests();
    EXPECT_TRUE(factory.IsRequested(L"done.wav"));
    EXPECT_EQ(1u, Collect(factory, 1).size());
}

TEST(WaveformFactoryTest, ClearDropsTheRunningJobAndTheQueue)
{
    Gate gate;
    CWaveformFactory factory(gate.Function());
    RequestAll(factory, {L"running.wav", L"queued.wav"});
    ASSERT_TRUE(gate.WaitStarted());
    // Ends the running job and the queue: queued.wav never starts and running.wav gives no result,
    // yet the factory still takes new requests.
    factory.Clear();
    EXPECT_FALSE(factory.IsRequested(L"running.wav"));
    gate.Open();
    RequestAll(factory, {L"after.wav"});
    CWaveformFactory::Results results = CollectSettled(factory, 1);
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(1u, results.count(L"after.wav"));
    EXPECT_EQ(Paths({L"running.wav", L"after.wav"}), gate.Computed());
}

TEST(WaveformFactoryTest, DestructionDuringAComputationEndsWithinASecond)
{
    Gate gate;
    DWORD took = 0;
    {
        auto factory = std::make_unique<CWaveformFactory>(gate.Function());
        RequestAll(*factory, {L"long.wav", L"next.wav"});
        ASSERT_TRUE(gate.WaitStarted());
        DWORD start = GetTickCount();
        // Destruction signals the stop the gate waits on, ending the computation well within the
        // gate's 10 s timeout; next.wav never starts.
        factory.reset();
        took = GetTickCount() - start;
    }
    EXPECT_LT(took, 1000u);
    EXPECT_EQ(Paths({L"long.wav"}), gate.Computed());
}

TEST(WaveformFactoryTest, AComputationThatNeverReturnsDoesNotHoldTheEnd)
{
    // A decoding that heeds neither stop nor cancel (a hung graph, a lost
    // network file); it returns once the factory is gone.
    struct Hang {
        CHandleOwner entered{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        CHandleOwner open{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    };
    auto hang = std::make_shared<Hang>();
    // The computation ignores both stop and cancel; hang is shared with it so its events stay
    // alive for as long as the stuck thread runs.
    auto factory = std::make_shared<CWaveformFactory>([hang](const CWaveformFactory::CParams&, HANDLE) {
        SetEvent(hang->entered.Get());
        WaitForSingleObject(hang->open.Get(), INFINITE);
        return std::make_shared<CWaveform>();
    });
    RequestAll(*factory, {L"\\\\lost\\share\\long.flac"});
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hang->entered.Get(), 5000));
    // The factory is moved into the bounded lambda, so its destruction happens there and is what
    // the 1 s bound times.
    EXPECT_TRUE(RunsWithin(1000, [owner = std::move(factory)]() mutable { owner.reset(); }));
    // Releases the stuck computation so its thread can end.
    SetEvent(hang->open.Get());
}
