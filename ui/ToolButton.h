// CToolButton: a push button drawn entirely from skin images, with a
// pressed, a hover and a disabled look; it raises OnClick when a press is
// released inside it.
#pragma once

#include "CWindowImpl.h"
#include "ViewEvent.h"

typedef ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0> CToolButtonTraits;

class CToolButton : public CWindowImpl<CToolButton, ATL::CWindow, CToolButtonTraits> {
public:
    CToolButton() = default;
    ~CToolButton() override;
    CToolButton(const CToolButton&) = delete;
    CToolButton& operator=(const CToolButton&) = delete;

    // Skin indexes; -1 for the pressed, hot and disabled looks means the normal image.
    void SetImage(int index);
    void SetPressedImage(int index);
    void SetHotImage(int index);

    // The skin index of the look the button shows now.
    int CurrentImage() const;

    bool m_checked = false;
    int m_image = -1;
    int m_pressedImage = -1;
    int m_hotImage = -1;
    int m_disabledImage = -1;
    bool m_hot = false;
    int m_pressed = 0;

    KORVID_VIEW_EVENT(OnClick, void(CToolButton*))

    BEGIN_MSG_MAP(CToolButton)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    void InvalidateIfCreated();
    void RedrawNow();

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
};
