/*
 * Paints the sound list into a back buffer and keeps the scroll extents, the row geometry and the
 * item storage. A paint runs Paint, then PaintView, then PaintRow for each row in view, then
 * PaintTextCell or PaintWaveCell for each visible cell. Each pass records the rows it drew in
 * m_paintedRows, which RedrawItemsOfPath replays later, and the waveforms it asked for; every
 * other pending waveform request is then cancelled. Invalidate only marks m_dirty and posts a
 * repaint, and OnPaint rebuilds the buffer only when it is dirty, otherwise it copies it. A 100 ms
 * timer folds the file-existence answers into m_existence, which decides which rows are drawn
 * grey.
 */
#include "ListView.h"

#include "ListHeaderView.h"
#include "Text.h"
#include "BufferedPaint.h"
#include "ViewDrawing.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <algorithm>
#include <cstdint>

// Select writes this for every item it marks, so it holds the serial of the item marked last, not
// of the first selected item in the list.
int LastSelectedSerial = -1;

namespace {

// Row heights in pixels; the taller one is used whenever the waveform column is visible.
const int ROW_HEIGHT = 18;
const int WAVE_ROW_HEIGHT = 30;
// The time bar grows by this many pixels per second of duration, so 2.5 s gives 150 px.
const int PIXELS_PER_SECOND = 60;
// The number of min/max points asked of the waveform factory for each file; PaintWaveCell folds
// them into the cell's pixel columns.
const int WAVE_POINTS = 3000;
const COLORREF WAVE_COLOUR = RGB(240, 128, 96);
const COLORREF WAVE_COLOUR_SELECTED = RGB(255, 255, 255);

// A focused selection is a vertical gradient from the top colour to the bottom colour inside two
// frames; an unfocused selection is flat grey.
const COLORREF SELECTED_TOP = RGB(247, 222, 204);
const COLORREF SELECTED_BOTTOM = RGB(247, 205, 175);
const COLORREF SELECTED_OUTER_FRAME = RGB(241, 201, 173);
const COLORREF SELECTED_INNER_FRAME = RGB(249, 227, 212);
const COLORREF SELECTED_UNFOCUSED = RGB(208, 208, 208);
const COLORREF ODD_ROW = RGB(255, 255, 248);
const COLORREF EVEN_ROW = RGB(241, 241, 232);
const COLORREF TIME_BAR = RGB(207, 237, 242);
const COLORREF MISSING_TEXT = RGB(160, 160, 160);
const COLORREF TEXT = RGB(75, 75, 75);
const COLORREF SEPARATOR = RGB(227, 227, 200);
const COLORREF SEPARATOR_SELECTED_UNFOCUSED = RGB(191, 190, 190);
const COLORREF SELECTED_LAST_LINE_UNFOCUSED = RGB(224, 224, 224);

// The time bar's length: clamped before the conversion, so a huge or broken
// duration cannot overflow the integer.
int TimeBarLength(double duration, int limit)
{
    const double length = duration * PIXELS_PER_SECOND;
    // NaN, zero and negative durations all fail this test and give no bar.
    if (!(length > 0)) return 0;
    return length >= limit ? limit : static_cast<int>(length);
}

} // namespace

// The ratio is scaled to 0..256 and each channel is mixed in integers: ratio 0.25 gives d = 64,
// and channels 200 and 100 mix to (200*192 + 100*64) / 256 = 175.
COLORREF BlendColor(double ratio, COLORREF from, COLORREF to)
{
    const int d = static_cast<int>(ratio * 256);
    auto mix = [d](int a, int b) { return (a * (256 - d) + b * d) / 256; };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

// Both extents start at 1, not 0, until UpdateExtents sets them from the columns and the items.
// One vertical line step is one row; one horizontal step is 8 pixels.
CListView::CListView(IViewServices& services)
    : m_services(services), m_font(CreateIconTitleFont(false)), m_edit(L"EDIT", this, 1)
{
    m_hAxis.alwaysShowBar = true;
    m_vAxis.alwaysShowBar = true;
    m_hAxis.lineSize = 8;
    m_vAxis.lineSize = m_rowHeight;
    m_hAxis.extent = 1;
    m_vAxis.extent = 1;
}

// The window goes before the font, because its paints select the font into the back buffer.
CListView::~CListView()
{
    if (IsWindow()) DestroyWindow();
    ::DeleteObject(m_font);
}

// Any index outside the items, including the rows painted below the last item, gives an empty
// pointer.
ListItemPtr CListView::GetItem(int index) const
{
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : ListItemPtr();
}

// A linear search by pointer identity; it gives -1 for an empty pointer or for an item not in the
// list.
int CListView::IndexOf(const ListItemPtr& item) const
{
    if (!item) return -1;
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void CListView::SetItems(const ListItemVector& items)
{
    // Skips the copy when it is handed GetItems() itself.
    if (&items != &m_items) m_items = items;
    ShowNewItems();
}

void CListView::SetItems(ListItemVector&& items)
{
    m_items = std::move(items);
    ShowNewItems();
}

// Of the items that arrive selected, the last one in the incoming order becomes the focus item.
// Every selection flag is then cleared and the anchor is dropped, so nothing shows as selected
// until something selects again.
void CListView::ShowNewItems()
{
    m_focusItem.reset();
    m_anchorItem.reset();
    for (const ListItemPtr& item : m_items) {
        if (item->selected) m_focusItem = item;
        item->selected = false;
    }
    // OnSort gets a pointer to m_items itself, so a handler reorders the list in place.
    RaiseEvent(OnSort, &m_items);
    Invalidate();
}

void CListView::Sort()
{
    RaiseEvent(OnSort, &m_items);
    Invalidate();
}

// Returns the first item with the serial, in list order, or an empty pointer when none matches.
ListItemPtr CListView::FindItem(int serial) const
{
    for (const ListItemPtr& item : m_items)
        if (item->serial == serial) return item;
    return ListItemPtr();
}

void CListView::StopEditTimer()
{
    if (IsWindow()) KillTimer(EDIT_TIMER);
}

// m_dirty is set even when there is no window, so the first OnPaint rebuilds the buffer. Every
// repaint request also cancels a pending delayed edit, so a caller that starts EDIT_TIMER must
// start it after invalidating.
void CListView::Invalidate()
{
    m_dirty = true;
    if (!IsWindow()) return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    StopEditTimer();
}

void CListView::Redraw()
{
    RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); });
    StopEditTimer();
}

// Rows are whole steps of the scroll position: position 40 with 18-pixel rows gives row 2.
int CListView::FirstRow() const { return m_vAxis.position / m_rowHeight; }

// With first row 2 and 18-pixel rows, index 5 has its top at (5 - 2) * 18 = 54; rows above the
// view get negative tops.
int CListView::RowTop(int index) const { return (index - FirstRow()) * m_rowHeight; }

// Walks the visible columns in header order, starting from the left edge minus the horizontal
// scroll and adding widths until it meets the column. Invisible columns take no space, and width
// is left unchanged when it returns false.
bool CListView::ColumnSpan(const ListColumnPtr& column, int& left, int& width) const
{
    if (!m_header || !column) return false;
    left = -m_hAxis.position;
    for (const ListColumnPtr& each : m_header->GetColumns()->columns) {
        if (!each->visible) continue;
        if (each == column) {
            width = each->width;
            return true;
        }
        left += each->width;
    }
    return false;
}

// The width is the total of the visible columns plus 2. The height is one row more than there are
// items, so 10 items of 18 pixels give 198. This reads m_header without a check; PaintView calls
// it only once the header exists.
void CListView::UpdateExtents()
{
    int width = 2;
    for (const ListColumnPtr& column : m_header->GetColumns()->columns)
        if (column->visible) width += column->width;
    const int horizontal = std::max(1, width);
    const int vertical = std::max(1, m_rowHeight * (static_cast<int>(m_items.size()) + 1));
    // Setting the bars repaints them, which costs more than the rows: only on a change.
    if (horizontal == m_hAxis.extent && vertical == m_vAxis.extent) return;
    m_hAxis.extent = horizontal;
    m_vAxis.extent = vertical;
    UpdateScrollBars();
}

void CListView::Paint()
{
    // Cleared first, so PaintWaveCell collects only the files this pass wants.
    m_wantedWaveforms.clear();
    PaintView();
    // Only what the rows in view asked for again keeps its request: a long
    // file in view is not decoded again from its start on every paint.
    m_services.GetWaveformFactory().CancelRequestsExcept(m_wantedWaveforms);
}

void CListView::PaintView()
{
    m_paintedRows.clear();
    RECT client = {};
    GetClientRect(&client);
    // With no header, the buffer is just filled with the window colour and no rows are recorded.
    if (!m_header) {
        EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);
        FillSolid(*m_bitmap, client, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    m_header->Redraw();
    const ListColumnPtr waves = m_header->GetColumns()->Find(COLUMN_WAVES);
    // The row height follows the visibility of the waveform column on every paint, and the
    // vertical scroll step follows the row height.
    m_rowHeight = waves && waves->visible ? WAVE_ROW_HEIGHT : ROW_HEIGHT;
    m_vAxis.lineSize = m_rowHeight;
    UpdateExtents();
    GetClientRect(&client); // the bars may have changed it
    EnsureBackBuffer(m_bitmap, m_hWnd, client.right, client.bottom);

    const int first = FirstRow();
    // Enough rows to cover the client area plus a partial row at the bottom: 100 pixels with
    // 18-pixel rows give 119 / 18 = 6 rows. Rows always start at y = 0, so the part of the scroll
    // position that falls within a row is dropped.
    const int count = (client.bottom + m_rowHeight + 1) / m_rowHeight;
    if (count <= 0) return;
    HDC dc = *m_bitmap;
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    const HWND focus = ::GetFocus();
    // Focus in the edit box still counts, so the row being edited keeps its focused selection
    // look.
    const bool focused = focus && (focus == m_hWnd || focus == m_edit.m_hWnd);
    for (int i = 0; i < count; ++i) {
        // Rows past the last item are painted as well, as empty striped rows, and are recorded
        // like the others.
        const CPaintedRow row = {-m_hAxis.position, i * m_rowHeight, static_cast<int>(client.right), m_rowHeight,
                                 first + i, focused};
        PaintRow(row);
        m_paintedRows.push_back(row);
    }
    ::SelectObject(dc, oldFont);
}

// Paths are keyed in lower case, so paths that differ only in case share one check. The first time
// a path is seen, a request is queued; until OnTimer brings an answer, the file counts as present.
// A sample rate of 0 makes the item grey whatever the answer, but an empty path or
// m_skipExistenceCheck returns false before either test.
bool CListView::IsMissing(const CListItem& item)
{
    const CString path = item.GetPath();
    if (path.IsEmpty() || m_skipExistenceCheck) return false;
    const CString key = zel::LowerCase(path);
    if (!m_checker.IsRequested(key)) m_checker.Request(key);
    auto known = m_existence.find(key);
    return (known != m_existence.end() && !known->second) || item.sampleRate == 0;
}

void CListView::PaintRow(const CPaintedRow& row)
{
    HDC dc = *m_bitmap;
    // The index may lie past the items, giving no item; such a row gets only its stripe and
    // separators.
    const ListItemPtr item = GetItem(row.index);
    const bool missing = item && IsMissing(*item);
    const bool selected = item && item->selected;
    const int top = row.top;
    const int bottom = row.top + row.height;
    const RECT rowRect = {0, top, row.width, bottom};

    // A focused selection is filled in 4-pixel bands: an 18-pixel row gets bands at 0, 4, 8, 12
    // and 16, with ratios 0 to 16/18, and the last band is clipped to 2 pixels.
    if (selected && row.focused) {
        for (int y = 0; y < row.height; y += 4)
            FillSolid(dc, {0, top + y, row.width, std::min(top + y + 4, bottom)},
                      BlendColor(static_cast<double>(y) / row.height, SELECTED_TOP, SELECTED_BOTTOM));
        FrameSolid(dc, rowRect, SELECTED_OUTER_FRAME);
        FrameSolid(dc, {1, top + 1, row.width - 1, bottom - 1}, SELECTED_INNER_FRAME);
    } else if (selected) {
        FillSolid(dc, rowRect, SELECTED_UNFOCUSED);
    } else {
        FillSolid(dc, rowRect, row.index % 2 ? ODD_ROW : EVEN_ROW);
    }

    // The bar starts 2 pixels right of the scrolled left edge. Its limit, width minus row.x,
    // equals the client width plus the horizontal scroll.
    if (item && !selected && m_showTimeBar) {
        const int length = TimeBarLength(item->duration, std::max(0, row.width - row.x));
        FillSolid(dc, {row.x + 2, top + 1, row.x + 2 + length, bottom - 1}, TIME_BAR);
    }

    const std::vector<ListColumnPtr>& columns = m_header->GetColumns()->columns;
    if (item) {
        int x = row.x;
        for (const ListColumnPtr& column : columns) {
            if (!column->visible) continue;
            const RECT cell = {x, top, x + column->width, bottom};
            // x advances before the visibility test, so skipped cells still push the later columns
            // to the right.
            x += column->width;
            if (cell.right <= 0 || cell.left >= row.width) continue; // out of view
            if (column->type == COLUMN_WAVES)
                PaintWaveCell(dc, *item, cell, selected && row.focused ? WAVE_COLOUR_SELECTED : WAVE_COLOUR);
            else
                PaintTextCell(dc, *item, *column, cell, missing);
        }
        if (item == m_editedItem && m_edit.IsWindow()) PaintEditBoxGround(dc, m_hWnd, m_edit);
    }

    // Separators sit at the right edge of each visible column, on empty rows too, and are drawn
    // over the cells.
    const COLORREF separator = selected && !row.focused ? SEPARATOR_SELECTED_UNFOCUSED : SEPARATOR;
    int x = row.x;
    for (const ListColumnPtr& column : columns) {
        if (!column->visible) continue;
        x += column->width;
        FillSolid(dc, {x, top, x + 1, bottom}, separator);
    }
    // The last pixel line of a selected row is redrawn in the selection's bottom colour, or in the
    // unfocused line colour.
    if (selected)
        FillSolid(dc, {0, bottom - 1, row.width, bottom},
                  row.focused ? SELECTED_BOTTOM : SELECTED_LAST_LINE_UNFOCUSED);
}

void CListView::PaintTextCell(HDC dc, const CListItem& item, const CListColumn& column, const RECT& cell,
                              bool missing)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, missing ? MISSING_TEXT : TEXT);
    DrawCellText(dc, item.GetColumnText(column.type), cell, column.alignment);
}

// Looks up the file's waveform by path. While none is cached, the path joins m_wantedWaveforms
// and, unless a request is already pending, the factory is asked for WAVE_POINTS points; the cell
// then stays as the row painted it. Once a waveform is cached, it is drawn into a reused 32-bit
// image that is first cleared and then alpha-blended onto the cell.
void CListView::PaintWaveCell(HDC dc, const CListItem& item, const RECT& cell, COLORREF colour)
{
    const CString path = item.GetPath();
    const WaveformPtr waveform = m_services.GetWaveformList().Find(path);
    CWaveformFactory& factory = m_services.GetWaveformFactory();
    // Recorded even when the file is already requested, so that Paint keeps that request alive.
    if (!waveform) m_wantedWaveforms.insert(path);
    if (!waveform && !factory.IsRequested(path))
        factory.Request(path, m_services.GetWaveformDrawType() == 0, WAVE_POINTS, 0);
    const int w = cell.right - cell.left;
    const int h = cell.bottom - cell.top;
    if (!waveform || !(waveform->duration > 0) || waveform->points < 1 || w <= 0 || h <= 0) return;

    // The image is recreated only when the cell's size changes; if creation fails, nothing is
    // drawn.
    if (m_waveImage.IsNull() || m_waveImage.GetWidth() != w || m_waveImage.GetHeight() != h) {
        if (!m_waveImage.Create(w, h, 32)) return;
    }
    auto* firstRow = static_cast<unsigned char*>(m_waveImage.GetBits());
    const int pitch = m_waveImage.GetPitch();
    // All-zero bytes are transparent black, so AlphaBlend leaves the row's background wherever no
    // level is set.
    for (int y = 0; y < h; ++y) std::fill_n(firstRow + static_cast<ptrdiff_t>(y) * pitch, w * 4, 0);
    // An opaque pixel with red, green and blue packed into the low three bytes; with alpha 255,
    // the premultiplied form that AC_SRC_ALPHA blending uses equals the plain colour.
    const uint32_t pixel = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);

    // Two channels are drawn only when the second channel's buffers exist.
    const bool stereo = waveform->channels >= 2 && waveform->minimum[1] && waveform->maximum[1];
    // a is the half-height of one part: for h = 30, mono gives 14 and stereo gives 6.
    const int a = stereo ? h / 4 - 1 : h / 2 - 1;
    const int64_t n = waveform->points;
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel) {
        // One channel fills the cell; of two, the first takes the upper
        // h - h/2 rows and the second the lower h/2, each with level 0 at its bottom.
        const int partHeight = !stereo ? h : (channel == 0 ? h - h / 2 : h / 2);
        const int partBottom = !stereo || channel == 1 ? h - 1 : h - h / 2 - 1;
        const signed char* minimum = waveform->minimum[channel].get();
        const signed char* maximum = waveform->maximum[channel].get();
        for (int i = 0; i < w; ++i) {
            int low = 0;
            int high = 0;
            // With fewer points than pixels, each pixel column samples one point, so n = 50 and w
            // = 100 give p = i / 2. Otherwise each column takes the min and max over its own
            // points, so n = 3000 and w = 100 give points 30i to 30i + 29.
            if (n < w) {
                const int64_t p = i * n / w;
                low = minimum[p];
                high = maximum[p];
            } else {
                const int64_t from = i * n / w;
                const int64_t to = (i + 1) * n / w;
                low = 127;
                high = -128;
                for (int64_t p = from; p < to; ++p) {
                    low = std::min<int>(low, minimum[p]);
                    high = std::max<int>(high, maximum[p]);
                }
            }
            // Sample values -128..127 map onto levels 0..2a: with a = 14, -128 gives 0 and 127
            // gives 14 * 127 / 128 + 14 = 27. The clamps keep the levels inside the part.
            const int lowLevel = std::max(0, a * low / 128 + a);
            const int highLevel = std::min(partHeight - 1, a * high / 128 + a);
            for (int level = lowLevel; level <= highLevel; ++level) {
                // Level 0 is the part's bottom row, so the image row is partBottom minus the
                // level.
                auto* row = firstRow + static_cast<ptrdiff_t>(partBottom - level) * pitch;
                reinterpret_cast<uint32_t*>(row)[i] = pixel;
            }
        }
    }
    zel::CImageDC source(m_waveImage);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, cell.left, cell.top, w, h, source, 0, 0, w, h, blend);
}

// Repaints, straight into the back buffer, the rows from the last paint whose item's path key
// equals the lowercased path. It then invalidates without setting m_dirty, so OnPaint only copies
// the buffer instead of repainting every row. It does nothing before the first buffer exists or
// without a header.
void CListView::RedrawItemsOfPath(const CString& path)
{
    if (!m_bitmap || !m_header) return;
    const CString key = zel::LowerCase(path);
    HDC dc = *m_bitmap;
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    bool drawn = false;
    for (const CPaintedRow& row : m_paintedRows) {
        const ListItemPtr item = GetItem(row.index);
        if (item && item->GetPathKey() == key) {
            PaintRow(row);
            drawn = true;
        }
    }
    ::SelectObject(dc, oldFont);
    if (drawn) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Scrolling moves the cell away from the edit box, so a running edit is committed first; focus
// then comes back to the list, since the edit box had held it.
void CListView::OnHScrolled(int delta)
{
    Base::OnHScrolled(delta);
    const bool wasEditing = EndEditIfRunning();
    Invalidate();
    if (wasEditing) SetFocus();
}

// Handled like the horizontal scroll: commit the edit, repaint, and give focus back.
void CListView::OnVScrolled(int delta)
{
    Base::OnVScrolled(delta);
    const bool wasEditing = EndEditIfRunning();
    Invalidate();
    if (wasEditing) SetFocus();
}

LRESULT CListView::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // Starts the 100 ms poll for existence answers; bHandled FALSE lets the base handle creation
    // as well.
    SetTimer(EXISTENCE_TIMER, 100);
    bHandled = FALSE;
    return 0;
}

LRESULT CListView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    KillTimer(EXISTENCE_TIMER);
    bHandled = FALSE;
    return 0;
}

LRESULT CListView::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // The buffer is rebuilt at once for the new size, after committing any edit whose box would no
    // longer match its cell.
    const bool wasEditing = EndEditIfRunning();
    Redraw();
    if (wasEditing) SetFocus();
    bHandled = FALSE; // the base updates the scroll bars
    return 0;
}

LRESULT CListView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // The buffer is repainted only when it is marked dirty or not yet built; otherwise the last
    // buffer, possibly patched by RedrawItemsOfPath, is copied as it is.
    if (m_dirty || !m_bitmap) {
        m_dirty = false;
        Paint();
    }
    CopyBackBuffer(m_hWnd, wParam, *m_bitmap);
    return 0;
}

LRESULT CListView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam == EDIT_TIMER) {
        // The edit timer fires only once: it is killed before BeginEdit starts the edit for the
        // item and column that OnButtonUp stored.
        KillTimer(EDIT_TIMER);
        BeginEdit(m_pendingItem, m_pendingColumn);
    } else if (wParam == EXISTENCE_TIMER) {
        std::map<CString, bool> results;
        // Newer answers overwrite older ones for the same key, and a repaint follows only when
        // results were taken.
        if (m_checker.TakeResults(results)) {
            for (const auto& result : results) m_existence[result.first] = result.second;
            Invalidate();
        }
    } else {
        bHandled = FALSE;
    }
    return 0;
}
