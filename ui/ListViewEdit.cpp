// The list view's in-place cell editing.
#include "ListView.h"

#include "ListHeaderView.h"
#include "Text.h"
#include "ViewDrawing.h"
#include "ViewInput.h"
#include "WindowUtil.h"

#include <algorithm>

SIZE CListView::MeasureEditText(const CString& text) { return MeasureText(m_hWnd, m_bitmap, m_font, text); }

// Refuses invisible or non-editable columns, and lets OnQueryCanEdit veto through the flag, which
// starts as true. Any running edit is committed, and the cell is scrolled into view before its
// position is read. The box starts 4 pixels into the cell and is centred vertically: 18-pixel rows
// with 14-pixel text put it 2 pixels down. Its width is the largest of the text width plus 8, the
// column width minus 8, and MIN_EDIT_BOX_WIDTH. FitEditBox may move the box and return a shift,
// which is added to the horizontal scroll.
void CListView::BeginEdit(const ListItemPtr& item, const ListColumnPtr& column)
{
    if (!m_header || !item || !column || !column->visible || !IsEditableColumn(column->type) || !IsWindow()) return;
    bool allowed = true;
    RaiseEvent(OnQueryCanEdit, item, column, allowed);
    if (!allowed) return;
    EndEdit();
    EnsureVisible(item, column);

    const CString text = item->GetColumnText(column->type);
    const SIZE textSize = MeasureEditText(text);
    int x = 0;
    int columnWidth = 0;
    const int index = IndexOf(item);
    if (index < 0 || !ColumnSpan(column, x, columnWidth)) return;
    RECT client = {};
    GetClientRect(&client);

    int left = x + 4;
    const int top = RowTop(index) + (m_rowHeight - textSize.cy) / 2;
    int width = std::max({static_cast<int>(textSize.cx) + 8, columnWidth - 8, MIN_EDIT_BOX_WIDTH});
    const int shift = FitEditBox(left, width, client.right);
    if (shift != 0) {
        m_hAxis.position += shift;
        UpdateScrollBars();
    }

    m_editedItem = item;
    m_editedColumn = column;
    m_lastColumn = column;
    RECT box = {left, top, left + width, top + textSize.cy};
    m_edit.Create(m_hWnd, box, text.GetString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL);
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    m_edit.SetFocus();
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    Invalidate();
    RaiseEvent(OnBeginEdit);
}

void CListView::EndEdit()
{
    if (!IsEditing()) return;
    // The text is read and trimmed before CancelEdit destroys the box, and the events fire only
    // afterwards, so OnEdit handlers find no edit running.
    const CString text = zel::Trim(zel::GetWindowText(m_edit));
    const ListItemPtr item = m_editedItem;
    const ListColumnPtr column = m_editedColumn;
    CancelEdit();
    RaiseEvent(OnEdit, item, column, text);
    RaiseEvent(OnEndEdit);
}

bool CListView::EndEditIfRunning()
{
    const bool running = IsEditing();
    EndEdit();
    return running;
}

void CListView::CancelEdit()
{
    if (!m_editedItem && !m_edit.IsWindow()) return;
    // Cleared before the window goes: the EN_KILLFOCUS that its destruction
    // sends then finds no edit to commit a second time.
    m_editedItem.reset();
    m_editedColumn.reset();
    StopEditTimer();
    if (m_edit.IsWindow()) m_edit.DestroyWindow();
    Invalidate();
}

void CListView::FitEditToText()
{
    if (!IsEditing()) return;
    const SIZE textSize = MeasureEditText(zel::GetWindowText(m_edit));
    RECT box = {};
    m_edit.GetWindowRect(&box);
    ScreenToClient(&box);
    RECT client = {};
    GetClientRect(&client);
    const int columnWidth = m_editedColumn->width;
    // The right edge is the larger of the column width minus 8 and the text width plus 8, counted
    // from the box's left edge, then clamped between MIN_EDIT_BOX_WIDTH and the client's right
    // edge: a 100-pixel column with 50-pixel text gives a 92-pixel box.
    int right = textSize.cx + 8 < columnWidth - 8 ? box.left + columnWidth - 8 : box.left + textSize.cx + 8;
    right = std::min(std::max(right, static_cast<int>(box.left) + MIN_EDIT_BOX_WIDTH), static_cast<int>(client.right));
    m_edit.SetWindowPos(nullptr, box.left, box.top, right - box.left, textSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

LRESULT CListView::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    // Only notifications from the edit box are handled here; everything else goes on to the base.
    if (!m_edit.IsWindow() || reinterpret_cast<HWND>(lParam) != m_edit.m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    if (HIWORD(wParam) == EN_KILLFOCUS) EndEdit(); // leaving the box commits
    else if (HIWORD(wParam) == EN_CHANGE) FitEditToText();
    else bHandled = FALSE;
    return 0;
}

LRESULT CListView::OnEditKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Enter commits and Escape discards, and both give focus back to the list; any other key goes
    // to the edit's own handling.
    if (wParam == VK_RETURN) EndEdit();
    else if (wParam == VK_ESCAPE) CancelEdit();
    else {
        bHandled = FALSE;
        return 0;
    }
    SetFocus();
    return 0;
}
