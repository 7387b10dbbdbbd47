// What the main window's strips (the top bar, the player strip and its
// volume slider) need of the application core beyond the other views'
// services: the player, the current sound, the bookmark bar's height, the
// list's view flags, the trash can and the store. The core implements it;
// tests use a fake.
#pragma once

#include "CString.h"
#include "IViewServices.h"

class CTrashCan;

class IStripServices : public IViewServices {
public:
    // The player volume, 0..1. Setting clamps it, passes it to the output
    // and repaints the volume slider.
    virtual double GetVolume() const = 0;
    virtual void SetVolume(double volume) = 0;

    // The player: its looping and pause flags, the duration of its current
    // item (false when it has none) and seeking (unclamped; the player clamps).
    virtual bool GetLooping() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool GetPlayerItemDuration(double& seconds) const = 0;
    virtual void Seek(double seconds) = 0;

    // The current sound: the playing item, else the list's current item at
    // position 0. Empty path and 0 seconds when there is none.
    virtual CString GetCurrentPath() const = 0;
    virtual double GetCurrentDuration() const = 0;
    virtual double GetCurrentPosition() const = 0;

    // The bookmark bar: shown flag, height (the window's, else the stored
    // one), the smallest height a resize leaves (item height + 12), and a new
    // stored height, which Layout applies.
    virtual bool IsBookmarkBarShown() const = 0;
    virtual int GetBookmarkBarHeight() const = 0;
    virtual int GetBookmarkBarMinHeight() const = 0;
    virtual void SetBookmarkBarHeight(int height) = 0;

    // The list's time bar flag and whether its waveform column is visible.
    virtual bool IsTimeBarShown() const = 0;
    virtual bool IsWaveColumnShown() const = 0;
    // The folder tree's window, or null while it does not exist.
    virtual HWND GetTreeWindow() const = 0;

    // The meter levels of the playing sound, 0..1 each.
    virtual void GetLevels(double& left, double& right) const = 0;
    virtual CTrashCan& GetTrashCan() = 0;
    // The store's name on its tab and the address of its home page.
    virtual CString GetStoreName() const = 0;
    virtual CString GetStoreHomePage() const = 0;

protected:
    ~IStripServices() = default;
};
