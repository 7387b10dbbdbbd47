/*
 * Paints the top bar from skin images into a back buffer: a tiled background, the logo, the search
 * box, a tab strip, a fourth tab with a full or empty icon, text labels and two level meters.
 * m_slim switches to narrower images cut from the standard ones, and GetTabRect gives the tab hit
 * areas for both layouts. The search button, edit and layout button are children of the bar, while
 * the history list is created on the parent. UpdateLayout positions them after creation, on resize
 * and on layout changes. Tabs are clicked on press; the logo and right-button actions fire on
 * release.
 */
#include "TopView.h"

#include "TextTable.h"
#include "TrashCan.h"
#include "BufferedPaint.h"
#include "ViewDrawing.h"
#include "ViewInput.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>

namespace {

const UINT_PTR HOVER_TIMER = 1;
const UINT HOVER_MS = 60;
const int SEARCH_Y = 36;
const int METER_X = 107;
const int METER_Y = 7;
const POINT LOGO = {9, 7};
// The number of columns GetSlimTabImage drops from a standard strip image.
const int SLIM_TAB_CUT = 282;

SkinImagePtr Skin(unsigned int index) { return GetSkinImage(index); }
// A missing image measures 0, so the layout arithmetic still works.
int WidthOf(const std::shared_ptr<zel::CImage>& image) { return image ? image->GetWidth() : 0; }
int HeightOf(const std::shared_ptr<zel::CImage>& image) { return image ? image->GetHeight() : 0; }

void DrawImage(HDC dc, const std::shared_ptr<zel::CImage>& image, int x, int y)
{
    // Images that failed to load have width 0 and are skipped.
    if (image && image->GetWidth() > 0) image->BitBlt(dc, x, y, image->GetWidth(), image->GetHeight());
}

// A meter level as a share of the bar: 0..1, and 0 for a level that is no number.
double MeterShare(double level)
{
    // Written as !(level > 0) so that NaN, 0 and negatives all give 0. Levels above 1 clamp to 1,
    // so 1.7 gives 1.
    if (!(level > 0)) return 0;
    return std::min(level, 1.0);
}

void OpenWithShell(const CString& address)
{
    ::ShellExecuteW(nullptr, nullptr, address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Text height in the given font, measured on a screen DC. The old font is selected back before the
// DC is released.
int MeasureHeight(HFONT font, const wchar_t* text)
{
    HDC screen = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(screen, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(screen, text, static_cast<int>(wcslen(text)), &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return size.cy;
}

} // namespace

CTopView::CTopView(IStripServices& services)
    : m_openPage(OpenWithShell), m_services(services), m_searchButton(std::make_shared<CToolButton>()),
      m_edit(L"EDIT", this, 1), m_editFont(CreateIconTitleFont(false)),
      m_layoutButton(std::make_shared<CToolButton>()), m_labelFont(CreateIconTitleFont(false))
{
    // Never below 12 pixels, whatever the measured height.
    m_editHeight = std::max(MeasureHeight(m_editFont, L"\x3042"), 12);
    m_labelHeight = MeasureHeight(m_labelFont, L"\x3042");
    m_searchButton->SetImage(58);
    m_searchButton->SetPressedImage(59);
    m_searchButton->SetHotImage(60);
    m_searchButton->SetOnClick([this](CToolButton*) {
        // OnSearch gets the edit text only once the edit window exists.
        if (OnSearch && m_edit.IsWindow()) OnSearch(EditText());
    });
    m_layoutButton->SetImage(31);
    m_layoutButton->SetPressedImage(32);
    m_layoutButton->SetHotImage(33);
    m_layoutButton->SetOnClick([this](CToolButton*) { RaiseEvent(OnToggleLayout); });
    m_history.SetOnSelect([this] { OnHistorySelect(); });
}

CTopView::~CTopView()
{
    // The history list is a child of the parent, not of the bar, so destroying the bar would leave
    // it behind.
    if (m_history.IsWindow()) m_history.DestroyWindow();
    // Destroys the bar and its child windows before the fonts they use are deleted.
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_editFont);
    ::DeleteObject(m_labelFont);
}

int CTopView::GetHeight()
{
    // The bar is as tall as the tiled background image, or 0 when that image is missing.
    SkinImagePtr background = Skin(18);
    return background ? background->GetHeight() : 0;
}

CTopView::ImagePtr CTopView::CutSkinImage(const zel::CImage& image, int a, int b)
{
    // Removes columns a up to b. A 300-pixel image with a = 20 and b = 70 gives 250 pixels:
    // columns 0-19, then 70-299. Returns empty if no width remains or creation fails.
    const int width = image.GetWidth() - (b - a);
    const int height = image.GetHeight();
    auto cut = std::make_shared<zel::CImage>();
    if (width <= 0 || height <= 0 || !cut->Create(width, height, 24)) return ImagePtr();
    zel::CImageDC dc(*cut);
    zel::CImageDC source(image);
    ::BitBlt(dc, 0, 0, a, height, source, 0, 0, SRCCOPY);
    ::BitBlt(dc, a, 0, width - a, height, source, b, 0, SRCCOPY);
    return cut;
}

CTopView::ImagePtr CTopView::GetSlimTabImage(unsigned int index)
{
    // Results, empty ones included, are cached per index, so each strip is cut at most once per
    // view.
    auto cached = m_slimImages.find(index);
    if (cached != m_slimImages.end()) return cached->second;
    SkinImagePtr image = Skin(index);
    ImagePtr slim;
    const int width = image ? image->GetWidth() - SLIM_TAB_CUT : 0;
    // The image needs room for the three fixed segments, which total 136 columns.
    if (width > 136) {
        slim = std::make_shared<zel::CImage>();
        if (slim->Create(width, image->GetHeight(), 24)) {
            zel::CImageDC dc(*slim);
            zel::CImageDC source(*image);
            // Four segments are copied side by side: 34 columns from 0, 50 from 128, 52 from 272,
            // and the rest from 418, which ends exactly at the source's right edge. A 600-pixel
            // source gives a 318-pixel image.
            const int h = image->GetHeight();
            ::BitBlt(dc, 0, 0, 34, h, source, 0, 0, SRCCOPY);
            ::BitBlt(dc, 34, 0, 50, h, source, 128, 0, SRCCOPY);
            ::BitBlt(dc, 84, 0, 52, h, source, 272, 0, SRCCOPY);
            ::BitBlt(dc, 136, 0, width - 136, h, source, 418, 0, SRCCOPY);
        } else {
            slim.reset();
        }
    }
    m_slimImages[index] = slim;
    return slim;
}

CTopView::ImagePtr CTopView::FourthTabImage(int variant) const
{
    const bool japanese = texts.language == CTextTable::LANGUAGE_JAPANESE;
    // The variant, from 0 to 2, picks one of three consecutive images. The Japanese set starts at
    // 116 and the other set at 119.
    const unsigned int index = (japanese ? 116 : 119) + static_cast<unsigned int>(variant);
    SkinImagePtr image = Skin(index);
    if (!m_slim || !image) return image;
    // The slim layout cuts columns 32 up to 68 for Japanese texts and 32 up to 108 otherwise.
    return CutSkinImage(*image, 32, japanese ? 68 : 108);
}

CTopView::ImagePtr CTopView::SearchBoxImage() const
{
    SkinImagePtr image = Skin(57);
    if (!m_slim || !image) return image;
    // The slim layout drops columns 20 to 69 of the search box.
    return CutSkinImage(*image, 20, 70);
}

RECT CTopView::GetTabRect(int tab) const
{
    RECT client = {};
    if (IsWindow()) GetClientRect(&client);
    // Tabs are bottom-aligned: each rect rises from the client bottom by its image height.
    const int H = client.bottom;
    static const int standard[4] = {7, 150, 296, 442};
    static const int slim[4] = {7, 56, 108, 160};
    static const unsigned int images[3] = {107, 110, 113};
    if (tab >= 1 && tab <= 3) {
        const int* edges = m_slim ? slim : standard;
        // Tab n spans edges[n-1] to edges[n]; for example, tab 2 in the standard layout covers x
        // 150-296.
        return {edges[tab - 1], H - HeightOf(Skin(images[tab - 1])), edges[tab], H};
    }
    if (tab == 4) {
        ImagePtr fourth = FourthTabImage(0);
        const int gap = m_slim ? 7 : 17;
        // Right-aligned to the left of the search box and button. A client width of 800, a tab of
        // 100, a box of 200, a button of 30 and the standard gap of 17 give left = 449.
        const int left =
            client.right - WidthOf(fourth) - WidthOf(SearchBoxImage()) - WidthOf(Skin(58)) - gap - 4;
        return {left, H - HeightOf(fourth), left + WidthOf(fourth), H};
    }
    // Any other tab number yields an empty rect, which no point hits.
    return {0, 0, 0, 0};
}

RECT CTopView::LogoRect() const
{
    SkinImagePtr logo = Skin(19);
    return {LOGO.x, LOGO.y, LOGO.x + WidthOf(logo), LOGO.y + HeightOf(logo)};
}

int CTopView::TabAt(POINT point) const
{
    for (int tab = 1; tab <= 4; ++tab) {
        const RECT rect = GetTabRect(tab);
        // The first match wins; 0 means no tab.
        if (::PtInRect(&rect, point)) return tab;
    }
    return 0;
}

int CTopView::TabStripImage() const
{
    // Per selected tab: the strip without another hot tab, then per hot tab (0 = none).
    static const int strips[4][4] = {
        {103, 104, 105, 106}, // none selected
        {107, 107, 108, 109}, // tab 1
        {110, 111, 110, 112}, // tab 2
        {113, 114, 115, 113}, // tab 3
    };
    // Example: tab 2 selected and tab 3 hot give strips[2][3] = 112. A hot tab 4 counts as none.
    const int group = m_currentTab >= 1 && m_currentTab <= 3 ? m_currentTab : 0;
    const int hot = m_hotTab >= 1 && m_hotTab <= 3 ? m_hotTab : 0;
    return strips[group][hot];
}

void CTopView::SetSlimLayout(bool slim)
{
    m_slim = slim;
    m_layoutButton->SetImage(slim ? 28 : 31);
    m_layoutButton->SetPressedImage(slim ? 29 : 32);
    m_layoutButton->SetHotImage(slim ? 30 : 33);
    // Layout runs first, because the slim search box is narrower and the edit has to move.
    UpdateLayout();
    Invalidate();
}

void CTopView::UpdateLayout()
{
    // The child windows exist only after OnCreate, so nothing is positioned before then.
    if (!IsWindow()) return;
    RECT client = {};
    GetClientRect(&client);
    const int W = client.right;
    const int boxWidth = WidthOf(SearchBoxImage());
    const int boxHeight = HeightOf(SearchBoxImage());
    SkinImagePtr button = Skin(58);
    m_searchButton->SetWindowPos(nullptr, W - WidthOf(button) - 4, SEARCH_Y, WidthOf(button), HeightOf(button),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Centres the edit in the box. A box height of 24 and an edit height of 15 give an offset of
    // (24 - 15 + 1) / 2 = 5.
    m_edit.SetWindowPos(nullptr, W - boxWidth - WidthOf(button), SEARCH_Y + (boxHeight - m_editHeight + 1) / 2,
                        boxWidth - 8, m_editHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // Keeps the history list at least as wide as the edit.
    m_history.m_minWidth = boxWidth - 8;
    m_history.UpdateSize();
    // The layout button is sized from image 31 in both layouts.
    SkinImagePtr layout = Skin(31);
    m_layoutButton->SetWindowPos(nullptr, W - WidthOf(layout) - 2, 2, WidthOf(layout), HeightOf(layout),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTopView::Invalidate()
{
    m_dirty = true;
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTopView::Redraw() { RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); }); }

void CTopView::Paint()
{
    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    const int W = client.right;
    const int H = client.bottom;

    TileSkinImage(dc, Skin(18), 0, W, 0);
    DrawSkinImage(dc, Skin(19), LOGO.x, LOGO.y);
    // Places the box so its right end leaves room for the search button plus 4 pixels, matching
    // the button's position in UpdateLayout.
    DrawImage(dc, SearchBoxImage(), W - WidthOf(SearchBoxImage()) - WidthOf(Skin(58)) - 4, SEARCH_Y);

    const unsigned int strip = static_cast<unsigned int>(TabStripImage());
    // The slim layout uses the cut and cached strip; the standard layout uses the skin image
    // directly.
    ImagePtr stripImage = m_slim ? GetSlimTabImage(strip) : Skin(strip);
    DrawImage(dc, stripImage, 0, H - HeightOf(stripImage));

    // Variant 1 when the fourth tab is selected, 2 when it is only hot, and 0 otherwise; selection
    // wins.
    const int variant = m_currentTab == TAB_TRASHCAN ? 1 : m_hotTab == TAB_TRASHCAN ? 2 : 0;
    const RECT fourth = GetTabRect(4);
    DrawImage(dc, FourthTabImage(variant), fourth.left, fourth.top);
    // The icon depends on whether the trash can has root items: 122 onward when it has, 125 onward
    // when it is empty, plus the same variant.
    const bool full = !m_services.GetTrashCan().GetRootItems().empty();
    DrawSkinImage(dc, Skin(static_cast<unsigned int>((full ? 122 : 125) + variant)), fourth.left + 25,
                  fourth.top + 5);

    // Text labels are drawn only in the standard layout.
    if (!m_slim) {
        const HGDIOBJ oldFont = ::SelectObject(dc, m_labelFont);
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkMode(dc, TRANSPARENT);
        const struct {
            int tab;
            CString text;
            int offset;
        } labels[] = {
            {1, texts[1][5], 31}, {2, texts[1][6], 31}, {3, m_services.GetStoreName(), 31}, {4, texts[1][7], 44}};
        for (const auto& label : labels) {
            const RECT tab = GetTabRect(label.tab);
            // Centres the label vertically, then raises it 2 pixels. Top 40, bottom 70 and a label
            // height of 16 give y = 7 + 40 - 2 = 45.
            const int y = (tab.bottom - m_labelHeight - tab.top) / 2 + tab.top - 2;
            ::TextOutW(dc, tab.left + label.offset, y, label.text.GetString(), label.text.GetLength());
        }
        ::SelectObject(dc, oldFont);
    }
    // The meters are drawn last, on top of everything else.
    DrawLevelMeters();
}

void CTopView::DrawLevelMeters()
{
    // Draws only into the back buffer, and does nothing before a buffer exists.
    if (!m_bitmap) return;
    HDC dc = *m_bitmap;
    double left = 0;
    double right = 0;
    m_services.GetLevels(left, right);
    SkinImagePtr upper = Skin(101);
    SkinImagePtr lower = Skin(102);
    DrawSkinImage(dc, Skin(100), METER_X, METER_Y);
    // Each meter shows a share of its image's columns; a level of 0.5 over an 80-pixel image shows
    // 40. The left level fills the upper bar and the right level fills the lower bar, stacked
    // below it.
    const int upperColumns = static_cast<int>(MeterShare(left) * WidthOf(upper));
    const int lowerColumns = static_cast<int>(MeterShare(right) * WidthOf(lower));
    if (upperColumns > 0) upper->BitBlt(dc, METER_X, METER_Y, upperColumns, upper->GetHeight());
    if (lowerColumns > 0) lower->BitBlt(dc, METER_X, METER_Y + HeightOf(upper), lowerColumns, lower->GetHeight());
}

LRESULT CTopView::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // The children are created before UpdateLayout so that positioning reaches real windows.
    // handled stays FALSE so default creation continues.
    m_searchButton->Create(m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    m_edit.Create(m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_editFont), FALSE);
    // The list is a sibling of the bar so that it can hang below it.
    m_history.Create(GetParent(), nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER);
    m_layoutButton->Create(m_hWnd);
    UpdateLayout();
    handled = FALSE;
    return 0;
}

LRESULT CTopView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    UpdateLayout();
    // Repaints after the children have moved.
    Redraw();
    return 0;
}

LRESULT CTopView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    PaintBuffered(m_hWnd, wParam, m_bitmap, m_dirty, [this] { Paint(); });
    return 0;
}

LRESULT CTopView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Only the bar itself: the search edit keeps its I-beam.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        handled = FALSE;
        return 0;
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const RECT logo = LogoRect();
    ::SetCursor(::LoadCursorW(nullptr, ::PtInRect(&logo, cursor) ? IDC_HAND : IDC_ARROW));
    return TRUE;
}

LRESULT CTopView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Restarted on every move. No move arrives after the cursor leaves, so OnTimer polls to clear
    // the hot tab.
    SetTimer(HOVER_TIMER, HOVER_MS);
    const int hot = TabAt(PointOf(lParam));
    if (hot != m_hotTab) {
        m_hotTab = hot;
        Invalidate();
    }
    return 0;
}

LRESULT CTopView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != HOVER_TIMER) {
        handled = FALSE;
        return 0;
    }
    POINT cursor = {};
    // While the cursor is still inside, polling continues.
    if (CursorInClient(m_hWnd, cursor)) return 0;
    KillTimer(HOVER_TIMER);
    if (m_hotTab) {
        m_hotTab = 0;
        Invalidate();
    }
    return 0;
}

LRESULT CTopView::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Clicking the bar takes focus away from the search edit.
    if (m_edit.IsWindow() && ::GetFocus() == m_edit) SetFocus();
    SetCapture();
    m_mouseMode = MODE_NONE;
    // A right press only records the mode; the menu comes on release.
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
        m_mouseMode = MODE_RIGHT_PRESS;
        return 0;
    }
    const POINT point = PointOf(lParam);
    const RECT logo = LogoRect();
    if (::PtInRect(&logo, point)) {
        m_mouseMode = MODE_LOGO;
    } else if (const int tab = TabAt(point)) {
        // Tabs react on the press, not on the release.
        RaiseEvent(OnTabClick, static_cast<CTabType>(tab));
    }
    return 0;
}

LRESULT CTopView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    POINT point = PointOf(lParam);
    const RECT logo = LogoRect();
    // The logo opens the page only if both the press and the release land on it.
    if (mode == MODE_LOGO && ::PtInRect(&logo, point)) {
        if (m_openPage) m_openPage(m_services.GetStoreHomePage());
    } else if (mode == MODE_RIGHT_PRESS && OnContextMenu) {
        // The context menu receives screen coordinates.
        ClientToScreen(&point);
        OnContextMenu(point);
    }
    return 0;
}

LRESULT CTopView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // Losing capture cancels a pending logo or right-button action.
    m_mouseMode = MODE_NONE;
    return 0;
}
