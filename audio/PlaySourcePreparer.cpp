/*
 * CPreparedSource serves frames decoded ahead into two float buffers before it falls through to
 * the source it wraps, and a sound held whole can be cloned without any source. CSourcePreparer
 * keeps slots (item, start, state, id, source) in a CWork shared with its thread. Want reconciles
 * the slots with the player's wishes, and Take and Offer move sources out and in. Run opens
 * pending slots one at a time, dropping the lock during each open, then destroys retired sources.
 */
#include "PlaySourcePreparer.h"

#include "SharedThread.h"

#include <algorithm>
#include <stdexcept>

// rate_ reads source_, not the moved-from parameter; this works because members initialize in
// declaration order and source_ comes first.
CPreparedSource::CPreparedSource(std::shared_ptr<IPlaySource> source, double start, DWORD frames)
    : source_(std::move(source)), start_(start), rate_(source_->GetSampleRate()), left_(frames), right_(frames)
{
    float* const channels[2] = {left_.data(), right_.data()};
    // On the preparing thread: waiting for the decoder keeps nobody waiting.
    held_ = source_->Read(frames, channels, nullptr);
    // A short read is the end: only a sound read from its start counts as whole.
    whole_ = held_ < frames && source_->GetPosition() * rate_ <= held_ + 0.5;
}

std::shared_ptr<CPreparedSource> CPreparedSource::Rewound() const
{
    if (!whole_) return nullptr;
    std::shared_ptr<CPreparedSource> copy(new CPreparedSource(*this));
    copy->source_.reset();
    copy->start_ = 0.0;
    copy->touched_ = false;
    copy->next_ = 0;
    return copy;
}

double CPreparedSource::GetPosition() const
{
    // The source's position already counts the held frames not yet read, so they are subtracted: a
    // source at 0.1 s with 4410 frames unread at 44100 Hz gives 0.
    double ahead = rate_ ? static_cast<double>(held_ - next_) / rate_ : 0.0;
    if (!source_) return rate_ ? static_cast<double>(next_) / rate_ : 0.0;
    return std::max(source_->GetPosition() - ahead, 0.0);
}

void CPreparedSource::Seek(double& seconds)
{
    touched_ = true;
    if (!source_) {
        // Clamped to the held frames: at 44100 Hz with 4410 held, 1 s becomes frame 4410, and 0.1
        // s is written back.
        DWORD frame = seconds > 0.0 ? static_cast<DWORD>(std::min<double>(seconds * rate_, held_)) : 0;
        next_ = frame;
        seconds = rate_ ? static_cast<double>(frame) / rate_ : 0.0;
        return;
    }
    // The held frames belong to the old position; clearing whole_ keeps a sought source from ever
    // being rewound.
    held_ = next_ = 0;
    whole_ = false;
    source_->Seek(seconds);
}

DWORD CPreparedSource::Read(DWORD frames, float* const destination[2], bool* starved)
{
    if (starved) *starved = false;
    touched_ = touched_ || frames > 0;
    DWORD fromAhead = std::min(frames, held_ - next_);
    std::copy(left_.begin() + next_, left_.begin() + next_ + fromAhead, destination[0]);
    std::copy(right_.begin() + next_, right_.begin() + next_ + fromAhead, destination[1]);
    next_ += fromAhead;
    // Without a source (a rewound copy), the held frames are all there is, so a short count is the
    // end.
    if (fromAhead == frames || !source_) return fromAhead;
    float* const rest[2] = {destination[0] + fromAhead, destination[1] + fromAhead};
    return fromAhead + source_->Read(frames - fromAhead, rest, starved);
}

// wake is auto-reset, so several Wants before the thread runs cost one pass. stop is manual-reset
// and stays signalled for each later check in Run.
CSourcePreparer::CWork::CWork(PlaySourceFactory open)
    : open(std::move(open)), wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!wake.IsValid() || !stop.IsValid()) throw std::runtime_error("CreateEvent failed");
}

CSourcePreparer::CSourcePreparer(PlaySourceFactory open) : work_(std::make_shared<CWork>(std::move(open)))
{
    thread_ = StartSharedThread(work_, &CWork::Run);
    if (!thread_.IsValid()) throw std::runtime_error("CreateThread failed");
    threadId_ = GetThreadId(thread_.Get());
}

CSourcePreparer::~CSourcePreparer()
{
    SetEvent(work_->stop.Get());
    WaitForSingleObject(thread_.Get(), SHARED_THREAD_STOP_WAIT_MS);
}

void CSourcePreparer::Want(const std::vector<CWish>& wishes)
{
    CWork& work = *work_;
    CLock hold(work.lock);
    // The player wishes on every render tick: the thread is woken only when
    // there is something new to do.
    bool wake = false;
    std::vector<CSlot> kept;
    std::vector<CSlot> old;
    old.swap(work.slots);
    // kept follows the order of the wishes, which PrepareOne relies on when it opens the first
    // pending slot; each old slot is matched at most once.
    for (const CWish& wish : wishes) {
        if (!wish.item) continue;
        auto match = std::find_if(old.begin(), old.end(), [&](const CSlot& slot) {
            return slot.item == wish.item && slot.start == wish.start;
        });
        if (match != old.end()) {
            kept.push_back(std::move(*match));
            old.erase(match);
        } else {
            kept.push_back(CSlot{wish.item, wish.start, PENDING, work.nextId++, nullptr});
            wake = true;
        }
    }
    // Slots no longer wished for that have no source are simply dropped; for one being opened,
    // PrepareOne finds its id missing and retires what it opened.
    for (CSlot& slot : old) {
        if (!slot.source) continue;
        work.retired.push_back(std::move(slot.source));
        wake = true;
    }
    work.slots.swap(kept);
    if (wake) SetEvent(work.wake.Get());
}

CSourcePreparer::State CSourcePreparer::Take(const PlayItemPtr& item, double start,
                                             std::shared_ptr<CPreparedSource>& source)
{
    CLock hold(work_->lock);
    std::vector<CSlot>& slots = work_->slots;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        // Pending slots are passed over; a FAILED slot is removed and reported with source left
        // null. A PENDING result also covers an item that is not wished for at all.
        if (it->item != item || it->start != start || it->state == PENDING) continue;
        State state = it->state;
        source = std::move(it->source);
        slots.erase(it);
        return state;
    }
    return PENDING;
}

void CSourcePreparer::Offer(const PlayItemPtr& item, std::shared_ptr<CPreparedSource> source)
{
    if (!item || !source) return;
    CLock hold(work_->lock);
    double start = source->Start();
    // Inserted at the front, so Take finds it before any other slot for the same item and start.
    work_->slots.insert(work_->slots.begin(), CSlot{item, start, READY, work_->nextId++, std::move(source)});
}

void CSourcePreparer::Retire(std::shared_ptr<IPlaySource> source)
{
    if (!source) return;
    CLock hold(work_->lock);
    work_->retired.push_back(std::move(source));
    SetEvent(work_->wake.Get());
}

bool CSourcePreparer::WaitUntilIdle(DWORD milliseconds)
{
    CWork& work = *work_;
    DWORD start = GetTickCount();
    for (;;) {
        {
            CLock hold(work.lock);
            bool pending = work.opening != 0 || !work.retired.empty() ||
                           std::any_of(work.slots.begin(), work.slots.end(),
                                       [](const CSlot& s) { return s.state == PENDING; });
            if (!pending) return true;
        }
        // The unsigned difference stays right when GetTickCount wraps.
        if (GetTickCount() - start >= milliseconds) return false;
        Sleep(1);
    }
}

void CSourcePreparer::CWork::Run()
{
    HANDLE waits[] = {stop.Get(), wake.Get()};
    // stop has index 0, so it wins when both events are set; a failed wait also ends the loop.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        // Opening comes first: a sound waits for it, while destroying a
        // source (stopping a graph) keeps nobody waiting.
        while (WaitForSingleObject(stop.Get(), 0) == WAIT_TIMEOUT && PrepareOne()) {
        }
        DestroyRetired();
    }
    // Whatever is left dies here too, never on the thread that ends the player.
    std::vector<CSlot> left;
    {
        CLock hold(lock);
        left.swap(slots);
    }
    left.clear();
    DestroyRetired();
}

void CSourcePreparer::CWork::DestroyRetired()
{
    std::vector<std::shared_ptr<IPlaySource>> destroyed;
    {
        CLock hold(lock);
        // The sources die when destroyed leaves scope, after the lock is released, so a Want or a
        // Retire never waits on a decoder's teardown.
        destroyed.swap(retired);
    }
}

bool CSourcePreparer::CWork::PrepareOne()
{
    PlayItemPtr item;
    double start = 0.0;
    {
        CLock hold(lock);
        auto pending = std::find_if(slots.begin(), slots.end(), [](const CSlot& s) { return s.state == PENDING; });
        if (pending == slots.end()) return false;
        item = pending->item;
        start = pending->start;
        // The id, not an iterator, marks the slot, because Want may rebuild slots while the lock
        // is dropped for the open.
        opening = pending->id;
    }
    std::shared_ptr<CPreparedSource> source;
    try {
        std::shared_ptr<IPlaySource> opened = open(item->path);
        if (opened && opened->GetSampleRate() != 0) {
            // A fresh source is at 0 already; a decoder's seek would restart its work.
            if (start > 0.0) opened->Seek(start);
            // Seek writes back the seconds it reached, and that value becomes the source's
            // Start(), which Offer later uses as the slot's start.
            source = std::make_shared<CPreparedSource>(std::move(opened), start, PREPARED_FRAMES);
        }
    } catch (...) {
        // Whatever the source throws, the item cannot be played.
        source.reset();
    }
    CLock hold(lock);
    auto slot = std::find_if(slots.begin(), slots.end(), [&](const CSlot& s) { return s.id == opening; });
    opening = 0;
    if (slot == slots.end()) {
        // No longer wished for while it opened.
        if (source) retired.push_back(std::move(source));
        return true;
    }
    slot->state = source ? READY : FAILED;
    slot->source = std::move(source);
    return true;
}
