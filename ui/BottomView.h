// CBottomView: the player strip across the bottom of the main window. It
// holds the folder, file, view and transport buttons, the volume slider and
// the time bar (position, waveform, times, name) that the user clicks or
// drags to seek; its top rows are a grip for a very low bookmark bar.
#pragma once

#include "BitmapDC.h"
#include "CWindowImpl.h"
#include "IStripServices.h"
#include "Image.h"
#include "SliderView.h"
#include "ToolButton.h"
#include "ViewEvent.h"

#include <functional>
#include <memory>

class CWaveform;

class CBottomView : public CWindowImpl<CBottomView> {
public:
    enum MouseMode { MODE_NONE = 0, MODE_SEEK = 1, MODE_RESIZE = 2, MODE_RIGHT_PRESS = 3 };
    enum Button {
        ADD_SOUND_FOLDER, NEW_FOLDER, DELETE_FOLDER, FOLDER_PROPERTY, BOOKMARK, FILE_PROPERTY, DELETE_FILE,
        COLUMNS, BOOKMARK_BAR, TIME_BAR, WAVE_FORM, PLAY, STOP, PREVIOUS, NEXT, CURRENT_SAMPLE, LOOP,
        BUTTON_COUNT
    };
    // Seeks while dragging during playback come at most this often and need this much movement.
    static const DWORD SEEK_INTERVAL_MS = 50;
    static const int SEEK_DISTANCE = 2;

    explicit CBottomView(IStripServices& services);
    ~CBottomView() override;
    CBottomView(const CBottomView&) = delete;
    CBottomView& operator=(const CBottomView&) = delete;

    std::shared_ptr<CToolButton> GetButton(Button button) const { return m_buttons[button]; }
    std::shared_ptr<CToolButton> GetAddSoundFolderButton() const { return m_buttons[ADD_SOUND_FOLDER]; }
    std::shared_ptr<CToolButton> GetNewFolderButton() const { return m_buttons[NEW_FOLDER]; }
    std::shared_ptr<CToolButton> GetDeleteFolderButton() const { return m_buttons[DELETE_FOLDER]; }
    std::shared_ptr<CToolButton> GetFolderPropertyButton() const { return m_buttons[FOLDER_PROPERTY]; }
    std::shared_ptr<CToolButton> GetBookmarkButton() const { return m_buttons[BOOKMARK]; }
    std::shared_ptr<CToolButton> GetFilePropertyButton() const { return m_buttons[FILE_PROPERTY]; }
    std::shared_ptr<CToolButton> GetDeleteButton() const { return m_buttons[DELETE_FILE]; }
    std::shared_ptr<CToolButton> GetColumnsButton() const { return m_buttons[COLUMNS]; }
    std::shared_ptr<CToolButton> GetBookmarkBarButton() const { return m_buttons[BOOKMARK_BAR]; }
    std::shared_ptr<CToolButton> GetTimeBarButton() const { return m_buttons[TIME_BAR]; }
    std::shared_ptr<CToolButton> GetWaveFormButton() const { return m_buttons[WAVE_FORM]; }
    std::shared_ptr<CToolButton> GetPlayButton() const { return m_buttons[PLAY]; }
    std::shared_ptr<CToolButton> GetStopButton() const { return m_buttons[STOP]; }
    std::shared_ptr<CToolButton> GetPreviousButton() const { return m_buttons[PREVIOUS]; }
    std::shared_ptr<CToolButton> GetNextButton() const { return m_buttons[NEXT]; }
    std::shared_ptr<CToolButton> GetCurrentSampleButton() const { return m_buttons[CURRENT_SAMPLE]; }
    std::shared_ptr<CToolButton> GetLoopButton() const { return m_buttons[LOOP]; }
    std::shared_ptr<CSliderView> GetVolumeSlider() const { return m_slider; }

    // The strip's height in the current layout.
    int GetHeight() const;
    void UpdateLayout();
    void UpdateToolTips();
    HWND GetToolTip() const { return m_toolTip; }
    // The time bar in client coordinates.
    RECT GetSeekBarRect() const;
    // Rows at the strip's top that resize the bookmark bar while it is lower than 5.
    int GetGripHeight() const;

    void Invalidate();
    void Redraw();
    void Paint();
    // Renders the waveform into the overlay when its size changed or it was
    // dropped, then blends it faintly into the rectangle.
    void DrawWaveform(HDC dc, int left, int top, int right, int bottom, double displaySeconds,
                      const CWaveform& waveform);
    void ClearWaveform();

    // "%02d:%02d" of whole seconds; minutes are not limited to two digits.
    static CString FormatTime(int seconds);
    // The seconds shown under the marker at client x over the bar [left, right).
    static int MarkerSeconds(int x, int left, int right, double duration);

    bool m_hover = false;
    bool m_slim = false;
    int m_mouseMode = MODE_NONE;
    // The clock that throttles drag seeks; tests replace it.
    std::function<DWORD()> m_clock;
    // The rendered overlay, null while there is none.
    const zel::CImage* GetWaveformImage() const { return m_waveImage.get(); }

    KORVID_VIEW_EVENT(OnContextMenu, void(POINT))

    BEGIN_MSG_MAP(CBottomView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MSG_MAP()

private:
    int ClientWidth() const;
    bool HasPlayerItem(double& duration) const;
    void SeekAt(int x, double duration);
    void SetToggle(Button button, bool on, int offImage, int onImage, bool& changed);
    void RequestWaveform(const CString& path, std::shared_ptr<CWaveform>& found);
    void DrawDigits(HDC dc, const CString& text, int& x, int y) const;

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    IStripServices& m_services;
    std::shared_ptr<CToolButton> m_buttons[BUTTON_COUNT];
    std::shared_ptr<CSliderView> m_slider;
    HWND m_toolTip = nullptr;
    int m_lastSeekX = 0;
    DWORD m_lastSeekTime = 0;
    POINT m_pressScreen = {0, 0};
    int m_barHeightAtPress = 0;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_nameFont;
    HFONT m_timeFont;
    std::unique_ptr<zel::CImage> m_waveImage;
    CString m_wavePath;
};
