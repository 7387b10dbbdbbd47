/*
 * Builds and lays out the player strip's child buttons and volume slider, keeps their images and
 * tooltips in step with the shared state from IStripServices, and turns mouse input into seeking
 * or bookmark-bar resizing. OnCreate places the windows once, and UpdateLayout moves them again
 * whenever the width or the services' state changes. Painting goes through a back buffer that
 * m_dirty keeps up to date. A press records a mouse mode that mouse moves act on and that release
 * or loss of capture clears, and a hover timer notices when the cursor has left the window.
 */
#include "BottomView.h"

#include "TextTable.h"
#include "BufferedPaint.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace {

// Timer id used only for hover polling; OnTimer passes any other id on to other handlers.
const UINT_PTR HOVER_TIMER = 1;
const UINT HOVER_MS = 100;
const int GRIP_ROWS = 5;
// Row of the texts table that holds the tooltip strings.
const int TOOLTIP_CATEGORY = 15;

// Skin image indexes for each button's states, with -1 meaning no hot image, and a tooltip text
// id.
struct ButtonSpec {
    int normal, pressed, hot;
    int tip; // text id in the tooltip category; 0 = no tooltip or chosen by state
};

// In the order of CBottomView::Button.
const ButtonSpec BUTTONS[CBottomView::BUTTON_COUNT] = {
    {129, 130, -1, 1}, {132, 133, -1, 2}, {135, 136, -1, 3}, {141, 142, -1, 4}, {138, 139, -1, 5},
    {141, 142, -1, 6}, {147, 148, -1, 7}, {150, 151, -1, 8}, {153, 154, -1, 0}, {159, 160, -1, 0},
    {165, 166, -1, 0}, {61, 62, 63, 0},   {64, 65, 66, 0},   {67, 68, 69, 0},   {70, 71, 72, 0},
    {76, 77, 78, 11},  {79, 80, 81, 12},
};

int WidthOf(int index)
{
    SkinImagePtr image = GetSkinImage(static_cast<unsigned int>(index));
    return image ? image->GetWidth() : 0;
}

int HeightOf(int index)
{
    SkinImagePtr image = GetSkinImage(static_cast<unsigned int>(index));
    return image ? image->GetHeight() : 0;
}

// Maps the window's screen rectangle into the parent's client coordinates by converting both
// corners together.
RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveButton(CToolButton& button, int x, int y)
{
    ::SetWindowPos(button, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT CreateTimeFont()
{
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for character height rather than cell height; at 96 DPI, MulDiv(80,
    // 96, 720) rounds 10.67 to 11, so the font is 11 pixels high.
    const int height = -::MulDiv(80, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
}

} // namespace

CBottomView::CBottomView(IStripServices& services)
    : m_clock(::GetTickCount), m_services(services), m_nameFont(CreateIconTitleFont(true)),
      m_timeFont(CreateTimeFont())
{
    // Only the C++ objects exist here; their windows are created in OnCreate once the strip has an
    // HWND.
    for (auto& button : m_buttons) button = std::make_shared<CToolButton>();
    m_slider = std::make_shared<CSliderView>(services);
}

CBottomView::~CBottomView()
{
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_nameFont);
    ::DeleteObject(m_timeFont);
}

// Uses the same skin index that Paint tiles as its background, so the strip is exactly as high as
// that image.
int CBottomView::GetHeight() const { return HeightOf(m_slim ? 23 : 20); }

int CBottomView::ClientWidth() const
{
    RECT client = {};
    // Gives 0 before the window exists, so geometry helpers still work then.
    if (IsWindow()) GetClientRect(&client);
    return client.right;
}

RECT CBottomView::GetSeekBarRect() const
{
    const int w = ClientWidth();
    const int height = HeightOf(85);
    // A seek bar needs a width of more than twice its margin: in the full layout a client narrower
    // than 496 gives right < left, which HasPlayerItem rejects.
    if (m_slim) return {9, 78, w - 9, 78 + height};
    return {248, 27, w - 248, 27 + height};
}

// With a bookmark bar 2 high the grip is 3 rows; at 5 or more it vanishes.
int CBottomView::GetGripHeight() const { return std::max(GRIP_ROWS - m_services.GetBookmarkBarHeight(), 0); }

LRESULT CBottomView::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled)
{
    const int w = ClientWidth();
    // Creation places: the layout moves them afterwards.
    POINT places[BUTTON_COUNT] = {};
    int x = 9;
    // Folder buttons run left to right from x 9 with a 4-pixel gap.
    for (int b = ADD_SOUND_FOLDER; b <= FOLDER_PROPERTY; ++b) {
        places[b] = {x, 1};
        x += WidthOf(BUTTONS[b].normal) + 4;
    }
    x = 297;
    for (int b = BOOKMARK; b <= WAVE_FORM; ++b) {
        places[b] = {x, 1};
        // The extra gap after DELETE_FILE leaves room for the separator image 27 that Paint draws
        // 4 pixels to its right.
        x += WidthOf(BUTTONS[b].normal) + 4 + (b == DELETE_FILE ? WidthOf(27) + 4 : 0);
    }
    // Transport buttons are placed from the right edge with 6-pixel gaps: if every image were 20
    // wide and w were 800, NEXT would sit at 765 and PLAY at 739.
    places[PLAY] = {w - WidthOf(61) - WidthOf(70) - 21, 30};
    places[STOP] = {w - WidthOf(64) - WidthOf(61) - WidthOf(70) - 27, 30};
    places[PREVIOUS] = {w - WidthOf(67) - WidthOf(64) - WidthOf(61) - WidthOf(70) - 33, 30};
    places[NEXT] = {w - WidthOf(70) - 15, 30};
    places[CURRENT_SAMPLE] = {61, 44};
    places[LOOP] = {12, 44};
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        CToolButton& button = *m_buttons[b];
        const ButtonSpec& spec = BUTTONS[b];
        RECT rect = {places[b].x, places[b].y, places[b].x + WidthOf(spec.normal),
                     places[b].y + HeightOf(spec.normal)};
        button.Create(m_hWnd, rect);
        button.SetImage(spec.normal);
        button.SetPressedImage(spec.pressed);
        if (spec.hot != -1) button.SetHotImage(spec.hot);
    }
    RECT sliderRect = {122, 44, 122 + WidthOf(93), 44 + HeightOf(93)};
    m_slider->Create(m_hWnd, sliderRect);
    UpdateToolTips();
    // Leaves the message unhandled so default creation processing still runs.
    handled = FALSE;
    return 0;
}

void CBottomView::SetToggle(Button which, bool on, int offImage, int onImage, bool& changed)
{
    CToolButton& button = *m_buttons[which];
    const int normal = on ? onImage : offImage;
    // Nothing changes if the button already shows the chosen image, so tooltips are only rebuilt
    // on a real toggle.
    if (button.m_image == normal) return;
    button.SetImage(normal);
    // Relies on each pressed image following its normal image, as in BUTTONS.
    button.SetPressedImage(normal + 1);
    changed = true;
}

void CBottomView::UpdateLayout()
{
    if (!IsWindow()) return;
    const int w = ClientWidth();
    const RECT folderProperty = WindowRectIn(*m_buttons[FOLDER_PROPERTY], m_hWnd);
    // File buttons follow the tree's right edge but never start left of the folder buttons' end.
    int x = std::max(m_services.GetTreeWidth() + 7, static_cast<int>(folderProperty.right));
    for (int b = BOOKMARK; b <= WAVE_FORM; ++b) {
        MoveButton(*m_buttons[b], x, 1);
        // A button whose image is -1 still takes up its 4-pixel gap.
        x += m_buttons[b]->m_image == -1 ? 4 : WidthOf(m_buttons[b]->m_image) + 4;
        if (b == DELETE_FILE) x += WidthOf(27) + 4;
    }
    // The slim layout hides PREVIOUS and NEXT and moves STOP and PLAY out to the right edge.
    if (m_slim) {
        MoveButton(*m_buttons[STOP], w - WidthOf(64) - WidthOf(61) - 21, 30);
        MoveButton(*m_buttons[PLAY], w - WidthOf(61) - 15, 30);
        m_buttons[PREVIOUS]->ShowWindow(SW_HIDE);
        m_buttons[NEXT]->ShowWindow(SW_HIDE);
    } else {
        MoveButton(*m_buttons[PREVIOUS], w - WidthOf(67) - WidthOf(64) - WidthOf(61) - WidthOf(70) - 33, 30);
        MoveButton(*m_buttons[STOP], w - WidthOf(64) - WidthOf(61) - WidthOf(70) - 27, 30);
        MoveButton(*m_buttons[PLAY], w - WidthOf(61) - WidthOf(70) - 21, 30);
        MoveButton(*m_buttons[NEXT], w - WidthOf(70) - 15, 30);
        // SW_SHOWNA shows the buttons without activating them.
        m_buttons[PREVIOUS]->ShowWindow(SW_SHOWNA);
        m_buttons[NEXT]->ShowWindow(SW_SHOWNA);
    }
    CToolButton& loop = *m_buttons[LOOP];
    const bool looping = m_services.GetLooping();
    loop.SetImage(looping ? 79 : 82);
    loop.SetPressedImage(looping ? 80 : 83);
    loop.SetHotImage(looping ? 81 : 84);

    bool changed = false;
    SetToggle(BOOKMARK_BAR, m_services.IsBookmarkBarShown(), 153, 156, changed);
    SetToggle(TIME_BAR, m_services.IsTimeBarShown(), 159, 162, changed);
    SetToggle(WAVE_FORM, m_services.IsWaveColumnShown(), 165, 168, changed);
    // Toggle tooltip texts depend on the same state, so they are refreshed only when a toggle
    // image changed.
    if (changed) UpdateToolTips();
    Invalidate();
}

void CBottomView::UpdateToolTips()
{
    if (!IsWindow()) return;
    // The tooltip control is created on first use and reused after that.
    if (!m_toolTip) {
        m_toolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (!m_toolTip) return;
        ::SendMessageW(m_toolTip, TTM_ACTIVATE, TRUE, 0);
    }
    // Table tips come first; the three toggles then replace theirs with a text chosen by the
    // current state.
    std::map<Button, int> tips;
    for (int b = 0; b < BUTTON_COUNT; ++b)
        if (BUTTONS[b].tip) tips[static_cast<Button>(b)] = BUTTONS[b].tip;
    tips[TIME_BAR] = m_services.IsTimeBarShown() ? 13 : 9;
    tips[WAVE_FORM] = m_services.IsWaveColumnShown() ? 14 : 10;
    tips[BOOKMARK_BAR] = m_services.IsBookmarkBarShown() ? 16 : 15;
    for (const auto& tip : tips) {
        HWND button = *m_buttons[tip.first];
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = ::GetParent(button);
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        ::SendMessageW(m_toolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        wchar_t text[256] = {};
        const CString& source = texts[TOOLTIP_CATEGORY][tip.second];
        // Longer texts are cut to 255 characters so the buffer stays terminated.
        wcsncpy(text, source.GetString(), 255);
        // With TTF_IDISHWND, uId is the button's HWND, which is also the key TTM_DELTOOLW matches
        // on.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.lpszText = text;
        ::SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CBottomView::Invalidate()
{
    // Marking dirty makes the next WM_PAINT rebuild the back buffer instead of copying the stale
    // one.
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBottomView::Redraw() { RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); }); }

LRESULT CBottomView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // Layout comes first because Paint reads the new button and slider positions.
    UpdateLayout();
    Redraw();
    return 0;
}

LRESULT CBottomView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

LRESULT CBottomView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Only the strip's own area is handled; a child's cursor request goes on to default
    // processing.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        handled = FALSE;
        return 0;
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    RECT window = {};
    GetWindowRect(&window);
    // The grip test uses screen coordinates because GetCursorPos and GetWindowRect both give them.
    const bool grip = m_services.IsBookmarkBarShown() && cursor.y < window.top + GetGripHeight();
    ::SetCursor(::LoadCursorW(nullptr, grip ? IDC_SIZENS : IDC_ARROW));
    return TRUE;
}

bool CBottomView::HasPlayerItem(double& duration) const
{
    // A bar without width has no positions to seek to or hover over.
    const RECT bar = GetSeekBarRect();
    // A zero-width bar would make SeekAt divide by zero.
    return m_services.GetPlayerItemDuration(duration) && bar.right > bar.left;
}

void CBottomView::SeekAt(int x, double duration)
{
    const RECT bar = GetSeekBarRect();
    // Maps x linearly over the bar: with left 248, right 752, x 500 and a 120-second item it seeks
    // to 60 seconds.
    m_services.Seek(duration * (x - bar.left) / (bar.right - bar.left));
    m_lastSeekX = x;
    m_lastSeekTime = m_clock();
}

LRESULT CBottomView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    // Restarting the hover timer on each move keeps OnTimer polling until the cursor leaves.
    SetTimer(HOVER_TIMER, HOVER_MS);
    const RECT bar = GetSeekBarRect();
    double duration = 0;
    const bool hasItem = HasPlayerItem(duration);
    const bool hover = hasItem && ::PtInRect(&bar, point);
    // The view is repainted on every move while hovering so the marker and its time follow the
    // cursor.
    if (hover != m_hover || hover) {
        m_hover = hover;
        Invalidate();
    }
    if (m_mouseMode == MODE_RESIZE) {
        DragBookmarkBarGrip(m_services, m_pressScreen, m_barHeightAtPress, m_services.GetBookmarkBarMinHeight());
    } else if (m_mouseMode == MODE_SEEK && hasItem) {
        // While paused every move seeks; during playback a seek also needs 50 ms and 2 pixels
        // since the last one.
        if (m_services.IsPaused() ||
            (m_clock() - m_lastSeekTime >= SEEK_INTERVAL_MS && std::abs(point.x - m_lastSeekX) >= SEEK_DISTANCE))
            SeekAt(point.x, duration);
    }
    return 0;
}

LRESULT CBottomView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != HOVER_TIMER) {
        handled = FALSE;
        return 0;
    }
    // Mouse moves stop arriving once the cursor is outside, so the timer polls for that instead.
    if (CursorInWindowRect(m_hWnd)) return 0;
    KillTimer(HOVER_TIMER);
    if (m_hover) {
        m_hover = false;
        Invalidate();
    }
    return 0;
}

LRESULT CBottomView::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    // Releasing any earlier capture sends WM_CAPTURECHANGED, which clears the mode, so the new
    // mode is set only afterwards.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    m_mouseMode = MODE_NONE;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
        m_mouseMode = MODE_RIGHT_PRESS;
        return 0;
    }
    const POINT point = PointOf(lParam);
    const RECT bar = GetSeekBarRect();
    double duration = 0;
    // The grip takes priority over the seek bar.
    if (m_services.IsBookmarkBarShown() && point.y < GetGripHeight()) {
        m_mouseMode = MODE_RESIZE;
        ::GetCursorPos(&m_pressScreen);
        m_barHeightAtPress = m_services.GetBookmarkBarHeight();
    } else if (::PtInRect(&bar, point) && HasPlayerItem(duration)) {
        m_mouseMode = MODE_SEEK;
        SeekAt(point.x, duration);
    }
    return 0;
}

LRESULT CBottomView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The mode is saved before ReleaseCapture because OnCaptureChanged clears it.
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate();
    // A right-button press opens the context menu on release, at the screen point of that release.
    if (mode == MODE_RIGHT_PRESS && OnContextMenu) {
        POINT point = PointOf(lParam);
        ClientToScreen(&point);
        OnContextMenu(point);
    }
    return 0;
}

LRESULT CBottomView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Losing capture to another window ends any drag or pending right press.
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}
