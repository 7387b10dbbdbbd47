#include "Player.h"

#include "TextTable.h"

#include <algorithm>
#include <cmath>

namespace {

double PeakToLevel(double peak)
{
    return 1.0 - 20.0 * std::log10(std::max(peak, 0.001)) / (20.0 * std::log10(0.001));
}

} // namespace

CPlayer::CPlayer(CPlayerServices services) : services_(std::move(services)), preparer_(services_.openSource) {}

CPlayer::~CPlayer()
{
    Stop();
    ReleaseOutput();
}

void CPlayer::ReleaseOutput()
{
    if (!output_) return;
    // Joins the render thread first: its last callback (RS_END) hands the
    // current source to the preparer, and no tick may run while the output goes away.
    output_->Stop();
    output_.reset();
}

void CPlayer::PrepareOutput()
{
    if (services_.prepareOutput) services_.prepareOutput();
}

bool CPlayer::Initialize(HWND window, zel::CError& error)
{
    ReleaseOutput();
    try {
        std::unique_ptr<IAudioOutput> output = services_.createOutput(window);
        if (output->Initialize()) {
            output->SetVolume(volume_);
            output->SetRenderCallback([this](float* const* channels, int channelCount, DWORD frames,
                                             IAudioOutput::CRenderState state) {
                return RenderCallback(channels, channelCount, frames, state);
            });
            output_ = std::move(output);
            if (output_->Start()) {
                if (services_.prepareDecoding) services_.prepareDecoding();
                return true;
            }
            ReleaseOutput();
        }
    } catch (const std::exception&) {
        // The device could not be created; reported below like any other failure.
    }
    error.AddHead(texts[99][11]);
    return false;
}

void CPlayer::Play(const PlayItemPtr& item, double start)
{
    if (!item || !output_) return;
    {
        // A tick between the two holds must neither play the previous item
        // as the new one nor drop what the preparer has ready.
        CLock hold(stateLock_);
        starting_ = true;
        // The item opens while the output resets; one already taken and not
        // yet heard is handed back below instead.
        if (!(source_ && currentItem_ == item && source_->Untouched())) preparer_.Want(Wishes(item, true, start));
    }
    output_->Reset();
    CLock hold(stateLock_);
    starting_ = false;
    // The item taken during the wait between items and not yet heard
    // starts without being opened again.
    if (source_ && currentItem_ == item && source_->Untouched()) preparer_.Offer(item, std::move(source_));
    RetireSource();
    currentItem_ = item;
    finishedItem_.reset();
    ClearPeaks();
    paused_ = false;
    loopCount_ = 0;
    restarting_ = false;
    pendingStart_ = start;
    intervalWaiting_ = false;
    framesToDrain_ = 0;
    pendingFrequency_ = 0;
    UpdateWishes();
}

void CPlayer::Stop()
{
    CLock hold(stateLock_);
    RetireSource();
    currentItem_.reset();
    ClearPeaks();
    paused_ = false;
    UpdateWishes();
}

void CPlayer::Seek(double seconds)
{
    CLock hold(stateLock_);
    if (source_) {
        source_->Seek(seconds);
    } else if (currentItem_) {
        pendingStart_ = seconds;
        UpdateWishes();
    }
}

double CPlayer::GetPosition()
{
    CLock hold(stateLock_);
    if (!currentItem_) return 0.0;
    return source_ ? source_->GetPosition() : pendingStart_;
}

PlayItemPtr CPlayer::GetCurrentItem(double* seconds)
{
    CLock hold(stateLock_);
    if (seconds) *seconds = GetPosition();
    return currentItem_;
}

bool CPlayer::GetFinishedItem(PlayItemPtr& item, double* seconds)
{
    CLock hold(stateLock_);
    if (!intervalWaiting_ || !currentItem_) return false;
    item = finishedItem_;
    if (seconds) *seconds = endPosition_;
    return true;
}

void CPlayer::GetLevels(double& left, double& right)
{
    CLock hold(meterLock_);
    left = PeakToLevel(leftPeak_);
    right = PeakToLevel(rightPeak_);
    leftPeak_ = 0.0;
    rightPeak_ = 0.0;
}

CPlayer::PlayList CPlayer::GetPlayList()
{
    CLock hold(stateLock_);
    return playList_;
}

void CPlayer::SetPlayList(PlayList list)
{
    CLock hold(stateLock_);
    playList_.swap(list);
    ++playListGeneration_;
    UpdateWishes();
}

unsigned CPlayer::GetPlayListGeneration()
{
    CLock hold(stateLock_);
    return playListGeneration_;
}

bool CPlayer::IsPaused()
{
    CLock hold(stateLock_);
    return paused_;
}

void CPlayer::TogglePause()
{
    CLock hold(stateLock_);
    if (currentItem_) paused_ = !paused_;
}

bool CPlayer::GetLooping()
{
    CLock hold(stateLock_);
    return looping_;
}

void CPlayer::SetLooping(bool looping)
{
    CLock hold(stateLock_);
    if (looping != looping_) loopCount_ = 0;
    looping_ = looping;
    UpdateWishes();
}

int CPlayer::GetLoopCount()
{
    CLock hold(stateLock_);
    return loopCount_;
}

int CPlayer::GetAutoPlayInterval()
{
    CLock hold(stateLock_);
    return interval_;
}

void CPlayer::SetAutoPlayInterval(int milliseconds)
{
    CLock hold(stateLock_);
    interval_ = milliseconds;
}

double CPlayer::GetVolume()
{
    CLock hold(stateLock_);
    return volume_;
}

void CPlayer::SetVolume(double volume)
{
    volume = ClampVolume(volume);
    {
        CLock hold(stateLock_);
        volume_ = volume;
    }
    if (output_) output_->SetVolume(volume);
}

void CPlayer::SetNotifyTarget(HWND window, UINT message)
{
    CLock hold(stateLock_);
    notifyWindow_ = window;
    notifyMessage_ = message;
}

void CPlayer::RetireSource()
{
    // Destroying a source may wait for its decoder's thread: the preparer does it.
    preparer_.Retire(std::move(source_));
    source_.reset();
}

void CPlayer::ClearPeaks()
{
    CLock hold(meterLock_);
    leftPeak_ = 0.0;
    rightPeak_ = 0.0;
}

CSourcePreparer::State CPlayer::TakeSource(const PlayItemPtr& item)
{
    double start = pendingStart_ > 0.0 ? pendingStart_ : 0.0;
    std::shared_ptr<CPreparedSource> source;
    CSourcePreparer::State state = preparer_.Take(item, start, source);
    return state == CSourcePreparer::READY ? UseSource(std::move(source)) : state;
}

CSourcePreparer::State CPlayer::UseSource(std::shared_ptr<CPreparedSource> source)
{
    source_ = std::move(source);
    pendingStart_ = 0.0;
    DWORD rate = source_->GetSampleRate();
    pendingFrequency_ = output_->GetFrequency() == rate ? 0 : rate;
    // A restart is no new item: nothing to report, even once the loop count returns to 0.
    notifyPending_ = !restarting_;
    restarting_ = false;
    framesSinceOpen_ = 0;
    return CSourcePreparer::READY;
}

void CPlayer::UpdateWishes()
{
    preparer_.Want(Wishes(currentItem_, !source_, pendingStart_));
}

std::vector<CSourcePreparer::CWish> CPlayer::Wishes(const PlayItemPtr& current, bool open, double start) const
{
    std::vector<CSourcePreparer::CWish> wishes;
    if (current && open) wishes.push_back({current, start > 0.0 ? start : 0.0});
    if (current && looping_) {
        wishes.push_back({current, 0.0});
    } else {
        // Two ahead, so that items shorter than a tick follow each other within it.
        PlayItemPtr next = current;
        for (int i = 0; i < 2 && next; ++i) {
            next = NextItem(next);
            if (next) wishes.push_back({next, 0.0});
        }
    }
    return wishes;
}

PlayItemPtr CPlayer::NextItem(const PlayItemPtr& item) const
{
    auto it = std::find_if(playList_.begin(), playList_.end(),
                           [&](const PlayItemPtr& entry) { return entry && entry->serial == item->serial; });
    if (it == playList_.end() || ++it == playList_.end()) return nullptr;
    return *it;
}

void CPlayer::SkipCurrentItem()
{
    RetireSource();
    currentItem_ = NextItem(currentItem_);
    loopCount_ = 0;
    restarting_ = false;
}

bool CPlayer::ApplyPendingFrequency()
{
    DWORD hz = pendingFrequency_;
    pendingFrequency_ = 0;
    return output_->SetFrequency(hz);
}

bool CPlayer::IntervalRunning()
{
    if (!intervalWaiting_) return false;
    if (interval_ > 0 && services_.now() - intervalStart_ < static_cast<ULONGLONG>(interval_) * 10000) return true;
    intervalWaiting_ = false;
    return false;
}

DWORD CPlayer::RenderCallback(float* const* channels, int channelCount, DWORD frames, IAudioOutput::CRenderState state)
{
    CLock hold(stateLock_);
    if (state == IAudioOutput::RS_END) RetireSource();
    if (state != IAudioOutput::RS_RENDER || channelCount != 2 || starting_) return 0;
    // The silence of a drain and of the wait between items is kept: it
    // times the old sound's way out and the pause before the next item.
    if (framesToDrain_ > 0) {
        if (framesToDrain_ > frames) {
            framesToDrain_ -= frames;
            return frames;
        }
        framesToDrain_ = 0;
    }
    // A rate the device refuses skips the item like one that cannot be opened.
    if (pendingFrequency_ > 0 && !ApplyPendingFrequency()) {
        SkipCurrentItem();
        return 0;
    }
    if (IntervalRunning()) return frames;
    if (paused_) return 0;
    DWORD filled = Render(channels, frames);
    UpdateWishes();
    return filled;
}

DWORD CPlayer::Render(float* const* channels, DWORD frames)
{
    DWORD filled = 0;
    int emptyPasses = 0;
    while (filled < frames && currentItem_) {
        if (!source_) {
            // Still opening: silence until the preparer is done.
            CSourcePreparer::State state = TakeSource(currentItem_);
            if (state == CSourcePreparer::PENDING) break;
            if (state == CSourcePreparer::FAILED) {
                SkipCurrentItem();
                break;
            }
            if (pendingFrequency_ > 0) {
                if (finishedItem_) {
                    // The new rate is set once the old sound has left the buffer.
                    framesToDrain_ = output_->GetBufferFrames();
                    break;
                }
                if (!ApplyPendingFrequency()) {
                    SkipCurrentItem();
                    break;
                }
            }
        }
        if (notifyPending_ && loopCount_ == 0) Notify();
        float* const destination[2] = {channels[0] + filled, channels[1] + filled};
        DWORD wanted = frames - filled;
        bool starved = false;
        DWORD got = source_->Read(wanted, destination, &starved);
        filled += got;
        framesSinceOpen_ += got;
        // A decoder behind is never waited for: a later tick goes on.
        if (starved) break;
        if (got < wanted && !EndItem()) break;
        emptyPasses = got > 0 ? 0 : emptyPasses + 1;
        if (emptyPasses >= 2) break;
    }
    if (source_) Measure(channels, filled);
    return filled;
}

bool CPlayer::EndItem()
{
    finishedItem_ = currentItem_;
    endPosition_ = source_->GetPosition();
    std::shared_ptr<CPreparedSource> rewound = source_->Rewound();
    RetireSource();
    // An item that gave nothing since it restarted would restart on every
    // tick: it ends as if looping were off.
    bool restart = looping_ && !(loopCount_ > 0 && framesSinceOpen_ == 0);
    if (restart) {
        ++loopCount_;
        restarting_ = true;
        CSourcePreparer::State state = TakeSource(currentItem_);
        // A loop shorter than a tick may restart twice in it: the copy of the
        // whole sound plays while the next restart is still being prepared.
        if (state == CSourcePreparer::PENDING && rewound) state = UseSource(std::move(rewound));
        // Not open yet: the tick renders silence and the next one takes it.
        if (state == CSourcePreparer::PENDING) return false;
        if (state == CSourcePreparer::FAILED) {
            currentItem_.reset();
            return false;
        }
        if (pendingFrequency_ > 0) {
            framesToDrain_ = output_->GetBufferFrames();
            return false;
        }
        return true;
    }
    currentItem_ = NextItem(currentItem_);
    loopCount_ = 0;
    restarting_ = false;
    if (!currentItem_) return false;
    if (interval_ > 0) {
        intervalWaiting_ = true;
        intervalStart_ = services_.now();
    }
    CSourcePreparer::State state = TakeSource(currentItem_);
    if (state == CSourcePreparer::PENDING) return false;
    if (state == CSourcePreparer::FAILED) {
        SkipCurrentItem();
        return false;
    }
    if (pendingFrequency_ > 0) {
        framesToDrain_ = output_->GetBufferFrames();
        return false;
    }
    return !intervalWaiting_;
}

void CPlayer::Notify()
{
    notifyPending_ = false;
    if (notifyWindow_) PostMessageW(notifyWindow_, notifyMessage_, 0, static_cast<LPARAM>(currentItem_->serial));
}

void CPlayer::Measure(float* const* channels, DWORD frames)
{
    DWORD step = std::max<DWORD>(source_->GetSampleRate() / 400, 1);
    CLock hold(meterLock_);
    for (DWORD i = 0; i < frames; i += step) {
        leftPeak_ = std::max(leftPeak_, static_cast<double>(std::fabs(channels[0][i])));
        rightPeak_ = std::max(rightPeak_, static_cast<double>(std::fabs(channels[1][i])));
    }
}
