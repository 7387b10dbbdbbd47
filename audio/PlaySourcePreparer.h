// Opening sound files off the render thread. CSourcePreparer opens, on a
// thread of its own, the sources the player wishes for (the item to start
// and the ones to follow), decodes their first frames ahead, and destroys
// the sources the player is done with, so that the render tick never opens,
// waits for or destroys a decoder.
#pragma once

#include "CriticalSection.h"
#include "HandleOwner.h"
#include "PlayItem.h"
#include "PlaySource.h"

#include <memory>
#include <vector>

// An open source whose first frames are already decoded.
class CPreparedSource : public IPlaySource {
public:
    // Reads up to frames frames of source, which stands at start seconds, ahead.
    CPreparedSource(std::shared_ptr<IPlaySource> source, double start, DWORD frames);

    DWORD GetSampleRate() const override { return rate_; }
    double GetPosition() const override;
    // Drops the frames read ahead.
    void Seek(double& seconds) override;
    DWORD Read(DWORD frames, float* const destination[2], bool* starved) override;
    // The seconds it was prepared to start at.
    double Start() const { return start_; }
    // Nothing read or sought since it was prepared: it can still start its item.
    bool Untouched() const { return !touched_; }
    // A sound short enough to have been read ahead whole plays again from a
    // copy, without opening anything; empty when it was not read whole.
    std::shared_ptr<CPreparedSource> Rewound() const;

private:
    CPreparedSource(const CPreparedSource& whole) = default;

    // Empty once the whole sound is held.
    std::shared_ptr<IPlaySource> source_;
    double start_ = 0.0;
    bool touched_ = false;
    DWORD rate_ = 0;
    std::vector<float> left_;
    std::vector<float> right_;
    DWORD held_ = 0;
    DWORD next_ = 0;
    bool whole_ = false;
};

class CSourcePreparer {
public:
    enum State { PENDING, READY, FAILED };
    struct CWish {
        PlayItemPtr item;
        double start;
    };

    // Frames decoded ahead of each source.
    static constexpr DWORD PREPARED_FRAMES = 4410;

    explicit CSourcePreparer(PlaySourceFactory open);
    // Stops the thread, which destroys every source left, and waits a
    // bounded time for it: an open or a destruction that does not return (a
    // lost network file, a hung graph) holds only the thread, which keeps
    // its own state.
    ~CSourcePreparer();
    CSourcePreparer(const CSourcePreparer&) = delete;
    CSourcePreparer& operator=(const CSourcePreparer&) = delete;

    // The sources to have ready, first the most urgent. Prepared sources
    // that are no longer wished for are destroyed; an item may be wished
    // for more than once (a looping item and its restart).
    void Want(const std::vector<CWish>& wishes);
    // Hands over the prepared source of the item at start: READY (source
    // set), FAILED (it cannot be played), or PENDING (not ready yet, or not
    // wished for). Never waits.
    State Take(const PlayItemPtr& item, double start, std::shared_ptr<CPreparedSource>& source);
    // Holds an untouched source ready again for item at the start it was
    // prepared for; the next Want keeps it only when it wishes for it.
    void Offer(const PlayItemPtr& item, std::shared_ptr<CPreparedSource> source);
    // Destroys the source on the preparing thread.
    void Retire(std::shared_ptr<IPlaySource> source);
    // Waits up to milliseconds until every wish is settled and every retired
    // source destroyed; for tests and benchmarks.
    bool WaitUntilIdle(DWORD milliseconds);
    DWORD ThreadId() const { return threadId_; }

private:
    struct CSlot {
        PlayItemPtr item;
        double start;
        State state;
        ULONGLONG id;
        std::shared_ptr<CPreparedSource> source;
    };

    // What the thread touches, shared with it; the lock guards the slots,
    // the retired sources and the ids.
    struct CWork {
        explicit CWork(PlaySourceFactory open);
        void Run();
        // Opens the next pending wish; false when there is none.
        bool PrepareOne();
        void DestroyRetired();

        PlaySourceFactory open;
        CCriticalSection lock;
        std::vector<CSlot> slots;
        std::vector<std::shared_ptr<IPlaySource>> retired;
        ULONGLONG nextId = 1;
        ULONGLONG opening = 0; // id of the slot being opened, 0 when none
        CHandleOwner wake;
        CHandleOwner stop;
    };

    std::shared_ptr<CWork> work_;
    CHandleOwner thread_;
    DWORD threadId_ = 0;
};
