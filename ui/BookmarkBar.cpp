/*
 * Draws bookmark-bar items as a grid of fixed-size cells, each an icon above a centred name, in a
 * scrollable window painted through a back buffer. The cell size comes from a sample text measured
 * in the icon-title font. GetColumnCount turns the client size and item count into a column count
 * and content height. The painting, hit-testing and insertion-mark code all use it, so they agree
 * on one layout. Items are fetched from the root node on each call. Rows are offset by the
 * vertical scroll position, and the mouse mode and drop target choose the highlighted cell and the
 * insertion mark.
 */
#include "BookmarkBar.h"

#include "BufferedPaint.h"
#include "ComIds.h"
#include "ViewDrawing.h"

#include <shellapi.h>

#include <algorithm>

namespace {

const COLORREF BACKGROUND = RGB(255, 255, 248);
const COLORREF HIGHLIGHT_TOP = RGB(248, 229, 214);
const COLORREF HIGHLIGHT_BOTTOM = RGB(251, 215, 189);
const COLORREF HIGHLIGHT_OUTER_FRAME = RGB(241, 201, 173);
const COLORREF HIGHLIGHT_INNER_FRAME = RGB(252, 234, 221);
const COLORREF HIGHLIGHT_UNFOCUSED = RGB(208, 208, 208);
const COLORREF INSERTION_MARK = RGB(48, 112, 192);
const COLORREF RIGHT_EDGE = RGB(227, 227, 200);
const int ICON_SIZE = 32;
// The cell sizes come from this text, so that names in kana fit.
const wchar_t SAMPLE_TEXT[] = L"あいうえおかきく";
// The shell exports its image-list getter by this ordinal where it lacks the name.
const WORD SH_GET_IMAGE_LIST_ORDINAL = 727;

typedef HRESULT(WINAPI* GetImageListFunction)(int, REFIID, void**);

// The text's extent as a calculated, unclipped single-line rectangle.
SIZE MeasureSample(HFONT font)
{
    HDC screen = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(screen, font);
    RECT rect = {0, 0, 0, 0};
    ::DrawTextW(screen, SAMPLE_TEXT, -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

CBookmarkBar::CBookmarkBar(IStripServices& services)
    : m_services(services), m_font(CreateIconTitleFont(false)), m_icons(ICON_SIZE)
{
    const SIZE sample = MeasureSample(m_font);
    m_textHeight = sample.cy;
    // Example: a sample 120 wide and 15 high gives cells 130 wide and 57 high. A sample narrower
    // than 32 still gives a width of 42. One vertical scroll line is one row.
    m_itemWidth = std::max(static_cast<int>(sample.cx), 32) + 10;
    m_itemHeight = m_textHeight + 42;
    m_vAxis.lineSize = m_itemHeight;
    m_hAxis.lineSize = 1;
    // The horizontal extent stays 1, so the bar never scrolls sideways.
    m_hAxis.extent = 1;
    m_vAxis.extent = 1;
}

CBookmarkBar::~CBookmarkBar()
{
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_font);
}

void CBookmarkBar::LoadShellImageList()
{
    if (m_shellImagesLoaded) return;
    // The flag is set before loading, so a failed load is not retried on every paint.
    m_shellImagesLoaded = true;
    if (HMODULE shell = ::LoadLibraryW(L"shell32.dll")) {
        FARPROC address = ::GetProcAddress(shell, "SHGetImageList");
        // The ordinal is the fallback when the name is not exported.
        if (!address) address = ::GetProcAddress(shell, MAKEINTRESOURCEA(SH_GET_IMAGE_LIST_ORDINAL));
        if (address) {
            auto getImageList = reinterpret_cast<GetImageListFunction>(reinterpret_cast<void*>(address));
            // On failure, any pointer written is released, leaving m_imageList empty for the
            // fallback below.
            if (FAILED(getImageList(SHIL_LARGE, IID_IImageList, reinterpret_cast<void**>(&m_imageList))))
                m_imageList.Release();
        }
        ::FreeLibrary(shell);
    }
    SHFILEINFOW info = {};
    if (m_imageList) {
        // The interface is the list itself, which the drawing functions take as a handle.
        m_imageListHandle = reinterpret_cast<HIMAGELIST>(static_cast<IImageList*>(m_imageList));
    } else {
        // This fallback is used when no interface was obtained; with SHGFI_SYSICONINDEX,
        // SHGetFileInfoW returns the system image list's handle.
        m_imageListHandle = reinterpret_cast<HIMAGELIST>(
            ::SHGetFileInfoW(L"", 0, &info, sizeof(info), SHGFI_SYSICONINDEX));
    }
    info = {};
    // SHGFI_USEFILEATTRIBUTES makes the lookup use the given directory attribute without touching
    // any file of that name. m_folderIcon changes only when the call succeeds.
    if (::SHGetFileInfoW(L"dummy", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                         SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        m_folderIcon = info.iIcon;
}

void CBookmarkBar::SetRootNode(const std::shared_ptr<CBookmarkRootNode>& root)
{
    m_root = root;
    Invalidate();
}

void CBookmarkBar::SetDropHighlight(const BookmarkNodePtr& node)
{
    m_dropHighlight = node;
    Invalidate();
}

BookmarkNodeVector CBookmarkBar::GetItems() const
{
    BookmarkNodeVector items;
    // The list is rebuilt from the root on every call, and is empty while no root is set.
    if (m_root) GetBookmarkBarItems(m_root, items);
    return items;
}

int CBookmarkBar::GetColumnCount(int count, int* contentHeight) const
{
    RECT area = {};
    if (IsWindow()) GetClientRect(&area);
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    // As if there were no scroll bar: it comes and goes with the result.
    if (IsWindow() && (GetStyle() & WS_VSCROLL)) area.right += barWidth;
    ::InflateRect(&area, -5, -6);
    const int width = std::max(0, static_cast<int>(area.right - area.left));
    const int height = std::max(0, static_cast<int>(area.bottom - area.top));
    // Example: an area of 400×300 with 130×57 cells gives 5 rows and 3 columns. If 20 items are
    // more than those 15 slots, then with a 17-pixel bar the columns are (400 − 17) / 130 = 2, and
    // the content height is 10 × 57 + 12 = 582.
    const int rows = std::max(1, height / m_itemHeight);
    int columns = std::max(1, width / m_itemWidth);
    int content = 0;
    // Only when the items do not all fit is room left for the bar and a content height reported;
    // otherwise the height is 0.
    if (rows * columns < count) {
        columns = std::max(1, std::max(width - barWidth, 0) / m_itemWidth);
        content = (count + columns - 1) / columns * m_itemHeight + 12;
    }
    if (contentHeight) *contentHeight = content;
    return columns;
}

BookmarkNodePtr CBookmarkBar::HitTest(POINT point) const
{
    const int y = point.y + m_vAxis.position;
    // Points in the left and top margins hit nothing. This also keeps point.x − 5 from being
    // negative below.
    if (point.x <= 4 || y <= 5) return nullptr;
    const BookmarkNodeVector items = GetItems();
    const int count = static_cast<int>(items.size());
    const int columns = GetColumnCount(count);
    const int column = (point.x - 5) / m_itemWidth;
    if (column >= columns) return nullptr;
    // Cells are numbered row by row. Example: with 3 columns, column 1 of row 2 is index 7.
    const int index = column + columns * ((y - 6) / m_itemHeight);
    return index >= 0 && index < count ? items[static_cast<size_t>(index)] : nullptr;
}

RECT CBookmarkBar::GetItemRect(int position) const
{
    const int columns = GetColumnCount(static_cast<int>(GetItems().size()));
    const int left = 5 + position % columns * m_itemWidth;
    // With no scrolling, the first row's top is at 6; scrolling moves every row up by the
    // position.
    const int top = 6 + position / columns * m_itemHeight - m_vAxis.position;
    return {left, top, left + m_itemWidth, top + m_itemHeight};
}

bool CBookmarkBar::GetInsertPosition(POINT point, int& column, int& row) const
{
    const int y = point.y + m_vAxis.position;
    const int count = static_cast<int>(GetItems().size());
    const int columns = GetColumnCount(count);
    if (columns == 1) {
        column = 0;
        // A single column rounds to the nearest boundary between cells. Example: with 57-pixel
        // cells, y = 30 gives (30 + 28) / 57 = 1, i.e. after the first item. Rows 0 through count
        // are valid.
        row = (y + m_itemHeight / 2) / m_itemHeight;
        return row >= 0 && row <= count;
    }
    // Rounds to the nearest column boundary. Example: with 130-pixel cells, x = 70 gives (65 + 70)
    // / 130 = 1. The flat insertion index may not pass the item count.
    column = (m_itemWidth / 2 + point.x) / m_itemWidth;
    row = y / m_itemHeight;
    const int rows = (count + columns - 1) / columns;
    return row >= 0 && row < rows && column >= 0 && column <= columns && column + columns * row <= count;
}

void CBookmarkBar::Invalidate()
{
    m_dirty = true;
    // The erase flag is FALSE because the back buffer covers the whole client area.
    if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CBookmarkBar::Redraw()
{
    RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); });
}

void CBookmarkBar::OnHScrolled(int delta)
{
    Base::OnHScrolled(delta);
    Invalidate();
}

void CBookmarkBar::OnVScrolled(int delta)
{
    Base::OnVScrolled(delta);
    Invalidate();
}

void CBookmarkBar::UpdateBars()
{
    RECT client = {};
    GetClientRect(&client);
    // Skips the update when the extents and client size match what the last update saw.
    if (m_vAxis.extent == m_barsExtent && client.right == m_barsClient.cx && client.bottom == m_barsClient.cy &&
        m_hAxis.extent == 1)
        return;
    m_hAxis.extent = 1;
    UpdateScrollBars();
    m_barsExtent = m_vAxis.extent;
    GetClientRect(&client); // the bar may have changed it
    m_barsClient = {client.right, client.bottom};
}

void CBookmarkBar::Paint()
{
    const BookmarkNodeVector items = GetItems();
    int contentHeight = 0;
    const int columns = GetColumnCount(static_cast<int>(items.size()), &contentHeight);
    // The extent is at least 1; a content height of 0 means everything fits.
    m_vAxis.extent = std::max(contentHeight, 1);
    UpdateBars();

    RECT client = {};
    GetClientRect(&client);
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
    HDC dc = *m_bitmap;
    FillSolid(dc, client, BACKGROUND);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    const bool focused = ::GetFocus() == m_hWnd;
    // The first row starts 6 pixels down, moved up by the scroll position.
    int y = 6 - m_vAxis.position;
    for (size_t k = 0; k < items.size(); ++k) {
        const int column = static_cast<int>(k) % columns;
        // Rows above the view are skipped, not drawn into nothing.
        if (y + m_itemHeight + 1 >= 0) PaintItem(dc, items[k], column * m_itemWidth, y, focused);
        // y moves on after the last column of a row, and drawing stops once a row would start
        // below the client area.
        if (column == columns - 1) {
            y += m_itemHeight;
            if (y >= client.bottom) break;
        }
    }
    ::SelectObject(dc, oldFont);
    PaintInsertionMark(dc, client);
    // The one-pixel right edge is drawn last, over any item.
    FillSolid(dc, {client.right - 1, 0, client.right, client.bottom}, RIGHT_EDGE);
}

void CBookmarkBar::PaintItem(HDC dc, const BookmarkNodePtr& item, int x, int y, bool focused)
{
    const BookmarkNodePtr pressed = m_pressedItem.lock();
    // The pressed item is drawn one pixel down and right while it is pressed or dragged. The weak
    // pointer locks to null once the item is gone.
    if (item == pressed &&
        (m_mouseMode == MODE_PRESS || m_mouseMode == MODE_DRAG || m_mouseMode == MODE_RIGHT_PRESS)) {
        ++x;
        ++y;
    }
    const bool dropTarget = item == m_dropHighlight.lock();
    if (dropTarget || (m_mouseMode == MODE_DRAG && item == pressed)) {
        RECT cell = {x + 8, y, x + m_itemWidth + 2, y + m_textHeight + 42};
        // A drop target is always drawn highlighted; a dragged item without focus gets the flat
        // grey.
        if (focused || dropTarget) {
            FillVerticalGradient(dc, cell, HIGHLIGHT_TOP, HIGHLIGHT_BOTTOM);
            FrameSolid(dc, cell, HIGHLIGHT_OUTER_FRAME);
            ::InflateRect(&cell, -1, -1);
            FrameSolid(dc, cell, HIGHLIGHT_INNER_FRAME);
        } else {
            FillSolid(dc, cell, HIGHLIGHT_UNFOCUSED);
        }
    }

    // Example: with 130-pixel cells, the icon's left is (130 − 42) / 2 + 10 = 54 pixels into the
    // cell.
    const int iconX = (m_itemWidth - 42) / 2 + x + 10;
    const int iconY = y + 2;
    const CString iconFile = item->GetIconFile();
    // A cached icon for the item's file is used when there is one. Otherwise the shell folder icon
    // is drawn, and the shell image list is loaded only at this first need.
    HICON icon = iconFile.IsEmpty() ? nullptr : m_icons.Find(iconFile);
    if (!icon) LoadShellImageList();
    if (icon)
        ::DrawIconEx(dc, iconX, iconY, icon, ICON_SIZE, ICON_SIZE, 0, nullptr, DI_NORMAL);
    else if (m_imageListHandle && m_folderIcon >= 0)
        ::ImageList_DrawEx(m_imageListHandle, m_folderIcon, dc, iconX, iconY, ICON_SIZE, ICON_SIZE, CLR_NONE,
                           CLR_NONE, ILD_NORMAL);

    // The name box starts 38 pixels below the cell top and is one text line high.
    RECT name = {x + 10, y + 38, x + m_itemWidth, y + 38 + m_textHeight};
    // A name is the user's text: an ampersand in it is no mnemonic.
    ::DrawTextW(dc, item->GetName().GetString(), item->GetName().GetLength(), &name,
                DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CBookmarkBar::PaintInsertionMark(HDC dc, const RECT& client) const
{
    if (m_mouseMode != MODE_DRAG || !m_dropValid) return;
    // d is the drop row's top in view coordinates, before the row margins are added.
    const int d = m_itemHeight * m_dropRow - m_vAxis.position;
    const int columns = GetColumnCount(static_cast<int>(GetItems().size()));
    if (columns == 1) {
        // In a single column the mark is a 2-pixel horizontal line across the width at the row
        // boundary.
        FillSolid(dc, {2, d + 5, client.right - 2, d + 7}, INSERTION_MARK);
        return;
    }
    // Otherwise it is a 2-pixel vertical bar at the column boundary, kept within the client area.
    // Example: column 3 with 130-pixel cells gives 394, cut to client.right − 2 in a narrower
    // window.
    const int x = std::max(1, std::min(m_dropColumn * m_itemWidth + 4, static_cast<int>(client.right) - 2));
    FillSolid(dc, {x, d + 6, x + 2, d + m_itemHeight + 6}, INSERTION_MARK);
}
