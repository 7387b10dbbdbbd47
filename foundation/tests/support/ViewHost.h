// ViewHost: a top-level window on the virtual display for a test to put one
// of our views into (as a child of Window()), send it messages, let its
// timers run, and read back what it paints, as pixels or as a PNG file for a
// person to look at.
#pragma once

#include "CString.h"

#include <cstdint>
#include <vector>

// A 32-bit picture, rows from the top; each pixel 0x00RRGGBB.
struct ViewPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    COLORREF At(int x, int y) const;
    // An uncompressed RGB PNG; false when the file cannot be written.
    bool SavePng(const CString& path) const;
};

class ViewHost {
public:
    // A host whose client area is width x height, shown without activation.
    ViewHost(int width, int height);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    HWND Window() const { return window_; }

    // Delivers what is waiting for this thread, for at least the given time
    // (so that timers come due).
    static void Pump(DWORD milliseconds = 0);
    // A left (or right) press and release at a client point of the view.
    static void Click(HWND view, int x, int y, bool right = false);

    // The view's paint: WM_PAINT with a memory DC of the client size as its
    // first parameter, which our views copy their back buffer into.
    static ViewPixels Paint(HWND view);
    // What the display shows of the view's client area.
    static ViewPixels Screen(HWND view);

private:
    HWND window_;
};
