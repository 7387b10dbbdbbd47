// CPlayer: turns a play list of sound files into one stream on the output.
// The user-interface thread sets state under the state lock and polls; a
// preparing thread opens the item to play and the ones to follow ahead and
// destroys the sources done with; the output's render thread takes prepared
// sources, reads, loops, moves on to the next item and measures the levels
// in RenderCallback, never opening, waiting for or destroying a decoder.
// Lock order: the output's lock, then the state lock, then the preparer's
// lock or the meter lock; a decoder's lock inside reads and seeks. The
// user-interface thread never calls into the output while it holds the
// state lock.
#pragma once

#include "CriticalSection.h"
#include "Error.h"
#include "PlayItem.h"
#include "PlaySourcePreparer.h"
#include "PlayerServices.h"

#include <memory>
#include <vector>

class CPlayer {
public:
    using PlayList = std::vector<PlayItemPtr>;

    static constexpr UINT WM_APP_PLAYITEMCHANGED = WM_APP + 2;

    // On DirectSound, CSoundSource and the performance counter (PlayerServices.cpp).
    CPlayer();
    explicit CPlayer(CPlayerServices services);
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // Lets the sound system set itself up on a thread of its own, ahead of
    // Initialize; nothing else changes.
    void PrepareOutput();
    // Creates and starts the output for the window; on failure the player
    // stays silent and error starts with (99, 11).
    bool Initialize(HWND window, zel::CError& error);
    bool HasOutput() const { return output_ != nullptr; }

    // Plays item from start seconds; the preparing thread opens it at once
    // and the render thread starts it once it is open. An item opened ahead
    // (one that follows in the play list) starts with the next render.
    void Play(const PlayItemPtr& item, double start);
    void Stop();
    void Seek(double seconds);
    double GetPosition();
    PlayItemPtr GetCurrentItem(double* seconds = nullptr);
    // True only while the wait between two items runs: the item that ended and
    // the seconds it reached.
    bool GetFinishedItem(PlayItemPtr& item, double* seconds = nullptr);
    // Peak levels since the last call, 0 at -60 dB and below, 1 at full scale.
    void GetLevels(double& left, double& right);

    PlayList GetPlayList();
    void SetPlayList(PlayList list);
    // Changes with every SetPlayList: the same number means the same list,
    // known without copying or comparing its entries.
    unsigned GetPlayListGeneration();
    bool IsPaused();
    // Inverts the pause flag when an item is current.
    void TogglePause();
    bool GetLooping();
    // A change of the flag starts the loop count again.
    void SetLooping(bool looping);
    int GetLoopCount();
    int GetAutoPlayInterval();
    void SetAutoPlayInterval(int milliseconds);
    double GetVolume();
    // Clamped to 0..1 (NaN gives 0) and passed to the output.
    void SetVolume(double volume);
    // Where the message (wParam 0, lParam the item's serial) goes when a new
    // item starts; none with an empty window.
    void SetNotifyTarget(HWND window, UINT message);

    // Waits up to milliseconds until the sources wished for are open (or
    // found unplayable); for tests and benchmarks.
    bool WaitForPreparation(DWORD milliseconds) { return preparer_.WaitUntilIdle(milliseconds); }
    DWORD PreparingThreadId() const { return preparer_.ThreadId(); }

    // The output's render callback; returns the frames to keep (see IAudioOutput).
    DWORD RenderCallback(float* const* channels, int channelCount, DWORD frames, IAudioOutput::CRenderState state);

private:
    void ReleaseOutput();
    void RetireSource();
    // Takes the prepared source of item; PENDING leaves no source.
    CSourcePreparer::State TakeSource(const PlayItemPtr& item);
    // Makes source the current item's; READY.
    CSourcePreparer::State UseSource(std::shared_ptr<CPreparedSource> source);
    // Tells the preparer what to have ready: the current item while it has
    // no source, and what follows it.
    void UpdateWishes();
    // What to have ready for current: current itself at start when it is
    // to be opened, then its restart or the items that follow it.
    std::vector<CSourcePreparer::CWish> Wishes(const PlayItemPtr& current, bool open, double start) const;
    PlayItemPtr NextItem(const PlayItemPtr& item) const;
    void SkipCurrentItem();
    bool ApplyPendingFrequency();
    bool IntervalRunning();
    // Returns the frames filled with sound.
    DWORD Render(float* const* channels, DWORD frames);
    bool EndItem();
    void Notify();
    void Measure(float* const* channels, DWORD frames);
    void ClearPeaks();

    CPlayerServices services_;
    HWND notifyWindow_ = nullptr;
    UINT notifyMessage_ = 0;
    std::unique_ptr<IAudioOutput> output_;
    std::shared_ptr<CPreparedSource> source_;
    // The destructor releases the output first: no tick runs while the preparer goes.
    CSourcePreparer preparer_;
    PlayList playList_;
    unsigned playListGeneration_ = 0;
    PlayItemPtr currentItem_;
    PlayItemPtr finishedItem_;
    double endPosition_ = 0.0;
    bool paused_ = false;
    // Play is between its two holds of the state lock: ticks render
    // silence and change nothing, neither the sources nor the wishes.
    bool starting_ = false;
    bool looping_ = false;
    double pendingStart_ = 0.0;
    int interval_ = 1000;
    int loopCount_ = 0;
    double volume_ = 0.5;
    bool intervalWaiting_ = false;
    ULONGLONG intervalStart_ = 0;
    DWORD framesToDrain_ = 0;
    DWORD pendingFrequency_ = 0;
    bool notifyPending_ = false;
    // The source to take next restarts the looping item.
    bool restarting_ = false;
    DWORD framesSinceOpen_ = 0;
    double leftPeak_ = 0.0;
    double rightPeak_ = 0.0;
    CCriticalSection stateLock_;
    CCriticalSection meterLock_;
};
