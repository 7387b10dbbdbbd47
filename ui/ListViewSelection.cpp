// The list view's selection, mouse, keyboard, folder-pane splitter and drag source.
#include "ListView.h"

#include "ListHeaderView.h"
#include "ViewInput.h"
#include "WindowUtil.h"

#include <algorithm>

namespace {

const WORD MOVE_CURSOR = 103;

} // namespace

// Every path that marks an item selected goes through here, which keeps LastSelectedSerial
// current; item must not be empty.
void CListView::Select(const ListItemPtr& item)
{
    LastSelectedSerial = item->serial;
    item->selected = true;
}

// Matches by pointer, so given items that are not in the list are ignored. The first match in list
// order becomes both focus and anchor; with no match, nothing is selected and focus and anchor
// stay empty.
void CListView::SelectItems(const ListItemVector& items)
{
    m_focusItem.reset();
    m_anchorItem.reset();
    for (const ListItemPtr& item : m_items) {
        if (std::find(items.begin(), items.end(), item) != items.end()) {
            Select(item);
            if (!m_focusItem) m_focusItem = m_anchorItem = item;
        } else {
            item->selected = false;
        }
    }
    RaiseEvent(OnSelChanged, SELECT_BY_PROGRAM);
    Invalidate();
}

void CListView::SelectAll()
{
    if (m_items.empty()) return;
    for (const ListItemPtr& item : m_items) Select(item);
    m_focusItem = m_anchorItem = m_items.front();
    RaiseEvent(OnSelChanged, SELECT_BY_PROGRAM);
    Invalidate();
}

void CListView::ClearSelection()
{
    // Only clears the flags, with no event and no repaint; callers add those.
    for (const ListItemPtr& item : m_items) item->selected = false;
}

// Adds, without clearing anything, every item between the anchor and the item, inclusive: anchor 2
// and item 5 select 2 to 5. If the anchor is not in the list, the focus item becomes the anchor,
// or the first item when the focus is gone too.
void CListView::SelectRange(const ListItemPtr& item)
{
    const int i = IndexOf(item);
    if (i < 0) return;
    int a = IndexOf(m_anchorItem);
    if (a < 0) {
        a = std::max(0, IndexOf(m_focusItem));
        m_anchorItem = m_items[a];
    }
    for (int k = std::min(i, a); k <= std::max(i, a); ++k) Select(m_items[k]);
}

ListItemVector CListView::GetSelectedItems() const
{
    ListItemVector selected;
    for (const ListItemPtr& item : m_items)
        if (item->selected) selected.push_back(item);
    return selected;
}

ListItemPtr CListView::GetFirstSelectedItem() const
{
    for (const ListItemPtr& item : m_items)
        if (item->selected) return item;
    return ListItemPtr();
}

ListItemPtr CListView::ItemAt(int y) const
{
    // The paint's snapping: whole rows from the first row in view, at 0.
    if (y < 0) return ListItemPtr();
    // y = 40 with 18-pixel rows and first row 2 gives index 4; a point below the last item gives
    // an empty pointer.
    return GetItem(FirstRow() + y / m_rowHeight);
}

// Vertically, a row above the view is scrolled to the top, and a row cut off at the bottom becomes
// the last whole row: a 100-pixel view holds 5 rows, so index 10 gives position (10 - 5 + 1) * 18
// = 108. Horizontally, a column that passes the right edge is aligned to the right, otherwise to
// its own left clamped at 0; a column at x = -30 scrolls 30 pixels back.
void CListView::EnsureVisible(const ListItemPtr& item, const ListColumnPtr& column)
{
    if (!IsWindow()) return;
    RECT client = {};
    GetClientRect(&client);
    const int i = IndexOf(item);
    if (i >= 0) {
        const int y = RowTop(i);
        int position = m_vAxis.position;
        if (y < 0) {
            position = i * m_rowHeight;
        } else if (y + m_rowHeight > client.bottom) {
            // The row becomes the last whole row in view.
            const int wholeRows = std::max(1, static_cast<int>(client.bottom) / m_rowHeight);
            position = std::max(0, i - wholeRows + 1) * m_rowHeight;
        }
        if (position != m_vAxis.position) {
            m_vAxis.position = position;
            UpdateScrollBars();
            Invalidate();
        }
    }
    int x = 0;
    int width = 0;
    if (column && ColumnSpan(column, x, width)) {
        const int left = std::max(0, x + width > client.right - 1 ? static_cast<int>(client.right) - width : x);
        if (left != x) {
            m_hAxis.position += x - left;
            UpdateScrollBars();
            Invalidate();
        }
    }
    Invalidate();
}

void CListView::OnKeyDown(UINT key)
{
    // F2 edits the focus item if it is still selected and listed, otherwise the last selected
    // item. It uses the column edited last, or else the first visible editable column.
    if (key == VK_F2) {
        ListItemPtr item = m_focusItem && m_focusItem->selected && IndexOf(m_focusItem) >= 0 ? m_focusItem
                                                                                            : ListItemPtr();
        if (!item) {
            const ListItemVector selected = GetSelectedItems();
            if (!selected.empty()) item = selected.back();
        }
        if (!item || !m_header) return;
        ListColumnPtr column = m_lastColumn;
        if (!column)
            for (const ListColumnPtr& each : m_header->GetColumns()->columns)
                if (each->visible && IsEditableColumn(each->type)) {
                    column = each;
                    break;
                }
        if (column) BeginEdit(item, column);
        return;
    }
    if (key != VK_UP && key != VK_DOWN) return;
    if (m_items.empty()) return;
    // The move starts from the focus item when it is selected, otherwise from the last selected
    // item; with nothing selected, the first item is chosen. The move is clamped at both ends of
    // the list.
    int start = m_focusItem && m_focusItem->selected ? IndexOf(m_focusItem) : -1;
    if (start < 0)
        for (int i = static_cast<int>(m_items.size()) - 1; i >= 0 && start < 0; --i)
            if (m_items[i]->selected) start = i;
    int target = 0;
    if (start >= 0)
        target = key == VK_UP ? std::max(0, start - 1) : std::min(static_cast<int>(m_items.size()) - 1, start + 1);
    const ListItemPtr item = m_items[target];
    EnsureVisible(item);
    // Shift extends the selection from the anchor, and keeps the rest of the selection only when
    // Control is held as well. A plain arrow selects one item and makes it the new anchor.
    if (::GetKeyState(VK_SHIFT) < 0) {
        if (::GetKeyState(VK_CONTROL) >= 0) ClearSelection();
        SelectRange(item);
        m_focusItem = item;
    } else {
        ClearSelection();
        Select(item);
        m_focusItem = m_anchorItem = item;
    }
    RaiseEvent(OnSelChanged, SELECT_BY_KEYBOARD);
    Invalidate();
}

LRESULT CListView::OnKeyDownMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CListView::OnFocusChange(UINT, WPARAM, LPARAM, BOOL&)
{
    StopEditTimer();
    Invalidate();
    return 0;
}

LRESULT CListView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // A child's cursor (the edit's I-beam) is left to the child.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) return FALSE;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    RECT window = {};
    GetWindowRect(&window);
    // The splitter zone is measured from the window's left edge in screen coordinates, matching
    // the client-coordinate test in OnButtonDown.
    const bool splitter = m_services.IsTreePaneShown() && cursor.x <= window.left + SPLITTER_ZONE;
    ::SetCursor(::LoadCursorW(nullptr, splitter ? IDC_SIZEWE : IDC_ARROW));
    return TRUE;
}

// Ends any edit, takes capture and focus, and drops a pending delayed edit before reading the
// press. A left click during an edit only commits the edit. A right press on a selected item, or
// with Control held, goes into context mode instead of changing the selection.
LRESULT CListView::OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    const bool editClick = IsEditing() && IsLeftButton(message);
    const bool hadFocus = ::GetFocus() == m_hWnd;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    EndEdit();
    SetFocus();
    m_pendingItem.reset();
    m_pendingColumn.reset();
    StopEditTimer();

    m_mouseMode = MODE_NONE;
    m_pressMessage = message;
    m_pressPoint = point;
    m_pressKeys = wParam;
    m_clickedItem = ItemAt(point.y);
    m_clickedColumn = m_header ? m_header->ColumnAt(point.x) : ListColumnPtr();
    m_editOnRelease = false;
    if (::GetCapture() != m_hWnd || editClick) return 0; // a click into a running edit only ends it

    const bool shift = (wParam & MK_SHIFT) != 0;
    const bool control = (wParam & MK_CONTROL) != 0;
    const ListItemPtr item = m_clickedItem;
    if (m_services.IsTreePaneShown() && point.x <= SPLITTER_ZONE) {
        m_mouseMode = MODE_SPLITTER;
        StartTreePaneDrag(m_services, m_pressPoint, m_startTreeWidth);
    } else if (message == WM_LBUTTONDBLCLK) {
        RaiseEvent(OnItemDblClick, item);
    } else if (item) {
        m_mouseMode = !IsLeftButton(message) && (item->selected || control) ? MODE_CONTEXT : MODE_SELECT;
    }

    if (m_mouseMode == MODE_SELECT) {
        if (shift) {
            if (!control) ClearSelection();
            SelectRange(item);
            m_focusItem = item;
        } else if (!control) {
            // A plain left press on an item that is already selected keeps the whole group
            // selected, so a drag can carry it. Narrowing to one item, and the delayed edit when
            // the list already had focus, wait for the button release.
            m_editOnRelease = hadFocus && item->selected && message == WM_LBUTTONDOWN;
            if (!item->selected) ClearSelection();
            Select(item);
            m_focusItem = m_anchorItem = item;
        } else {
            // Control selects the item at once and remembers its prior state, so the release can
            // turn a click on a selected item into a deselect.
            m_wasSelected = item->selected;
            Select(item);
            m_focusItem = m_anchorItem = item;
        }
        RaiseEvent(OnSelChanged, SELECT_BY_MOUSE);
    } else if (m_mouseMode == MODE_CONTEXT && !shift && !control) {
        m_focusItem = m_anchorItem = item;
    }
    Invalidate();
    return 0;
}

LRESULT CListView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    if (m_mouseMode == MODE_SELECT || m_mouseMode == MODE_CONTEXT) {
        // Only a left-button press drags; a right-button press keeps its context menu.
        if (MovedForDrag(m_pressPoint, point) && IsLeftButton(m_pressMessage)) {
            m_mouseMode = MODE_NONE;
            StartDrag();
        }
    } else if (m_mouseMode == MODE_SPLITTER) {
        DragTreePane(m_services, m_pressPoint, m_startTreeWidth);
    }
    return 0;
}

// OnBeginDrag fills in the data object, and the reference it hands over is released after the
// drop. DoDragDrop blocks until the drag ends, with m_dragging set meanwhile, and offers only copy
// or link.
void CListView::StartDrag()
{
    if (!OnBeginDrag) return;
    IDataObject* data = nullptr;
    OnBeginDrag(&data);
    if (!data) return;
    m_dragging = true;
    DWORD effect = DROPEFFECT_NONE;
    ::DoDragDrop(data, this, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    m_dragging = false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    Invalidate();
    data->Release();
}

LRESULT CListView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    // The mode is read and cleared before ReleaseCapture, whose WM_CAPTURECHANGED resets it
    // anyway.
    const int mode = m_mouseMode;
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    bool startEdit = false;
    const bool leftPress = IsLeftButton(m_pressMessage);
    if (mode == MODE_SELECT && leftPress && m_clickedItem) {
        const bool shift = (m_pressKeys & MK_SHIFT) != 0;
        const bool control = (m_pressKeys & MK_CONTROL) != 0;
        if (!shift) {
            if (control) {
                if (m_wasSelected) m_clickedItem->selected = false;
                else Select(m_clickedItem);
            } else {
                ClearSelection();
                Select(m_clickedItem);
                startEdit = m_editOnRelease;
            }
            RaiseEvent(OnSelChanged, SELECT_BY_MOUSE);
        }
    } else if ((mode == MODE_SELECT && !leftPress) || mode == MODE_CONTEXT) {
        RaiseEvent(OnContextMenu, m_clickedItem, zel::ClientToScreen(point, m_hWnd));
    }
    // Invalidate stops EDIT_TIMER, so the timer for the delayed edit is started after it.
    Invalidate();
    if (startEdit) {
        m_pendingItem = m_clickedItem;
        m_pendingColumn = m_clickedColumn;
        SetTimer(EDIT_TIMER, DELAYED_EDIT_MS);
    }
    return 0;
}

LRESULT CListView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}

// Hands out this object for IDropSource and IUnknown; the reference counts are fixed, so AddRef
// has no effect on lifetime.
STDMETHODIMP CListView::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IDropSource || iid == IID_IUnknown) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CListView::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Escape or a pressed right button cancels the drag; a held left button continues it;
    // releasing the left button drops.
    if (escapePressed || (keyState & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
    if (keyState & MK_LBUTTON) return S_OK;
    return DRAGDROP_S_DROP;
}

STDMETHODIMP CListView::GiveFeedback(DWORD)
{
    const HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
    // While the drop target reports a move and the cursor is over this top-level window, the
    // program's own cursor resource replaces the default cursors.
    if (root && m_dropEffect == DROPEFFECT_MOVE) {
        POINT cursor = {};
        RECT window = {};
        ::GetCursorPos(&cursor);
        ::GetWindowRect(root, &window);
        if (::PtInRect(&window, cursor)) {
            ::SetCursor(::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(MOVE_CURSOR)));
            return S_OK;
        }
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
