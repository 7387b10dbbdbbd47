// CSliderView: the horizontal volume slider. Its value is the player volume
// the application keeps (0..1): read for painting, written while dragging.
#pragma once

#include "BitmapDC.h"
#include "CWindowImpl.h"
#include "IStripServices.h"

#include <memory>

class CSliderView : public CWindowImpl<CSliderView> {
public:
    enum Mode { MODE_IDLE = 0, MODE_THUMB = 1, MODE_TRACK = 2 };

    explicit CSliderView(IStripServices& services);
    ~CSliderView() override;
    CSliderView(const CSliderView&) = delete;
    CSliderView& operator=(const CSliderView&) = delete;

    // Marks the back buffer dirty and invalidates the window.
    void Invalidate();

    int TrackLeft() const;
    // The track's width: the width of its skin image, read once per run.
    static int TrackWidth();
    int ThumbX() const;

    int m_mode = MODE_IDLE;
    POINT m_press = {0, 0};
    int m_thumbXAtPress = 0;

    BEGIN_MSG_MAP(CSliderView)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    void Paint();
    void SetValue(double value);

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    IStripServices& m_services;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
};
