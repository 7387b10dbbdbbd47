#include "PlaySourcePreparer.h"

#include <algorithm>
#include <stdexcept>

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
    double ahead = rate_ ? static_cast<double>(held_ - next_) / rate_ : 0.0;
    if (!source_) return rate_ ? static_cast<double>(next_) / rate_ : 0.0;
    return std::max(source_->GetPosition() - ahead, 0.0);
}

void CPreparedSource::Seek(double& seconds)
{
    touched_ = true;
    if (!source_) {
        DWORD frame = seconds > 0.0 ? static_cast<DWORD>(std::min<double>(seconds * rate_, held_)) : 0;
        next_ = frame;
        seconds = rate_ ? static_cast<double>(frame) / rate_ : 0.0;
        return;
    }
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
    if (fromAhead == frames || !source_) return fromAhead;
    float* const rest[2] = {destination[0] + fromAhead, destination[1] + fromAhead};
    return fromAhead + source_->Read(frames - fromAhead, rest, starved);
}

CSourcePreparer::CSourcePreparer(PlaySourceFactory open)
    : open_(std::move(open)), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!wake_.IsValid() || !stop_.IsValid()) throw std::runtime_error("CreateEvent failed");
    thread_.Reset(CreateThread(nullptr, 0, ThreadEntry, this, 0, &threadId_));
    if (!thread_.IsValid()) throw std::runtime_error("CreateThread failed");
}

CSourcePreparer::~CSourcePreparer()
{
    SetEvent(stop_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
}

void CSourcePreparer::Want(const std::vector<CWish>& wishes)
{
    CLock hold(lock_);
    // The player wishes on every render tick: the thread is woken only when
    // there is something new to do.
    bool work = false;
    std::vector<CSlot> kept;
    std::vector<CSlot> old;
    old.swap(slots_);
    for (const CWish& wish : wishes) {
        if (!wish.item) continue;
        auto match = std::find_if(old.begin(), old.end(), [&](const CSlot& slot) {
            return slot.item == wish.item && slot.start == wish.start;
        });
        if (match != old.end()) {
            kept.push_back(std::move(*match));
            old.erase(match);
        } else {
            kept.push_back(CSlot{wish.item, wish.start, PENDING, nextId_++, nullptr});
            work = true;
        }
    }
    for (CSlot& slot : old) {
        if (!slot.source) continue;
        retired_.push_back(std::move(slot.source));
        work = true;
    }
    slots_.swap(kept);
    if (work) SetEvent(wake_.Get());
}

CSourcePreparer::State CSourcePreparer::Take(const PlayItemPtr& item, double start,
                                             std::shared_ptr<CPreparedSource>& source)
{
    CLock hold(lock_);
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if (it->item != item || it->start != start || it->state == PENDING) continue;
        State state = it->state;
        source = std::move(it->source);
        slots_.erase(it);
        return state;
    }
    return PENDING;
}

void CSourcePreparer::Offer(const PlayItemPtr& item, std::shared_ptr<CPreparedSource> source)
{
    if (!item || !source) return;
    CLock hold(lock_);
    double start = source->Start();
    slots_.insert(slots_.begin(), CSlot{item, start, READY, nextId_++, std::move(source)});
}

void CSourcePreparer::Retire(std::shared_ptr<IPlaySource> source)
{
    if (!source) return;
    CLock hold(lock_);
    retired_.push_back(std::move(source));
    SetEvent(wake_.Get());
}

bool CSourcePreparer::WaitUntilIdle(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        {
            CLock hold(lock_);
            bool pending = opening_ != 0 || !retired_.empty() ||
                           std::any_of(slots_.begin(), slots_.end(), [](const CSlot& s) { return s.state == PENDING; });
            if (!pending) return true;
        }
        if (GetTickCount() - start >= milliseconds) return false;
        Sleep(1);
    }
}

DWORD WINAPI CSourcePreparer::ThreadEntry(void* self)
{
    static_cast<CSourcePreparer*>(self)->Work();
    return 0;
}

void CSourcePreparer::Work()
{
    HANDLE waits[] = {stop_.Get(), wake_.Get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        // Opening comes first: a sound waits for it, while destroying a
        // source (stopping a graph) keeps nobody waiting.
        while (WaitForSingleObject(stop_.Get(), 0) == WAIT_TIMEOUT && PrepareOne()) {
        }
        DestroyRetired();
    }
    // Whatever is left dies here too, never on the thread that ends the player.
    std::vector<CSlot> slots;
    {
        CLock hold(lock_);
        slots.swap(slots_);
    }
    slots.clear();
    DestroyRetired();
}

void CSourcePreparer::DestroyRetired()
{
    std::vector<std::shared_ptr<IPlaySource>> retired;
    {
        CLock hold(lock_);
        retired.swap(retired_);
    }
}

bool CSourcePreparer::PrepareOne()
{
    PlayItemPtr item;
    double start = 0.0;
    {
        CLock hold(lock_);
        auto pending = std::find_if(slots_.begin(), slots_.end(), [](const CSlot& s) { return s.state == PENDING; });
        if (pending == slots_.end()) return false;
        item = pending->item;
        start = pending->start;
        opening_ = pending->id;
    }
    std::shared_ptr<CPreparedSource> source;
    try {
        std::shared_ptr<IPlaySource> opened = open_(item->path);
        if (opened && opened->GetSampleRate() != 0) {
            // A fresh source is at 0 already; a decoder's seek would restart its work.
            if (start > 0.0) opened->Seek(start);
            source = std::make_shared<CPreparedSource>(std::move(opened), start, PREPARED_FRAMES);
        }
    } catch (...) {
        // Whatever the source throws, the item cannot be played.
        source.reset();
    }
    CLock hold(lock_);
    auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const CSlot& s) { return s.id == opening_; });
    opening_ = 0;
    if (slot == slots_.end()) {
        // No longer wished for while it opened.
        if (source) retired_.push_back(std::move(source));
        return true;
    }
    slot->state = source ? READY : FAILED;
    slot->source = std::move(source);
    return true;
}
