// The tree view's mouse, keys, rename in place, node drag and folder-pane splitter.
#include "TreeView.h"

#include "ViewDrawing.h"
#include "ViewInput.h"
#include "WindowUtil.h"

#include <algorithm>

namespace {

// A press this close left of a collapsible node's icon toggles it.
const int EXPANDER_ZONE = 20;

} // namespace

// SetTimer returns 0 when it fails, so the flag is set only for a timer that really runs.
// StopRenameTimer relies on it, and OnTimer begins the rename DELAYED_EDIT_MS (400 ms) later.
void CTreeView::StartRenameTimer()
{
    m_renameTimerRunning = SetTimer(RENAME_TIMER, DELAYED_EDIT_MS) != 0;
}

// From here on OnMouseMove resizes the pane. StartTreePaneDrag overwrites m_pressPoint with the
// cursor's screen position, so in splitter mode the press point is in screen coordinates, not
// client ones.
void CTreeView::StartSplitter()
{
    m_mouseMode = MODE_SPLITTER;
    StartTreePaneDrag(m_services, m_pressPoint, m_startTreeWidth);
}

void CTreeView::SelectNeighbour(int step)
{
    const TreeNodePtr selected = GetSelectedNode();
    if (!selected) return;
    // A selection inside a collapsed parent has no row until its ancestors are expanded. Without
    // this step FindRowIndex would give -1 and the key would do nothing.
    EnsureVisible(selected);
    const int index = FindRowIndex(selected);
    if (index < 0) return;
    const std::vector<CTreeNode*>& rows = Rows();
    // At row 0 with step -1 the target is -1, which is rejected; on the last row step 1 reaches
    // rows.size(). A neighbour that cannot be selected stops the move rather than being skipped.
    const long target = static_cast<long>(index) + step;
    if (target < 0 || target >= static_cast<long>(rows.size()) || !rows[target]->CanSelect()) return;
    // The rows hold plain pointers, so the owning pointer that SelectNode takes is recovered from
    // the node.
    const TreeNodePtr node = rows[target]->shared_from_this();
    SelectNode(node);
    EnsureVisible(node);
}

void CTreeView::OnKeyDown(UINT key)
{
    // Keys are ignored while a press, drag, splitter or context gesture holds the mouse.
    if (m_mouseMode != MODE_NONE) return;
    if (key == VK_UP) {
        SelectPrevNode();
    } else if (key == VK_DOWN) {
        SelectNextNode();
    } else if (key == VK_F2) {
        const TreeNodePtr node = GetSelectedNode();
        if (node && node->CanRename()) BeginRename(node);
    }
}

void CTreeView::BeginRename(const TreeNodePtr& node)
{
    if (!node || !IsWindow()) return;
    // A rename already running on another node is committed first. The node is then scrolled into
    // view, because GetLabelRect gives all zeros for a node that is not a row.
    EndRename();
    EnsureVisible(node);

    const CString text = node->GetName();
    const RECT label = GetLabelRect(node);
    const SIZE textSize = MeasureText(m_hWnd, m_bitmap, m_font, text);
    RECT client = {};
    GetClientRect(&client);
    int left = label.left;
    // A name narrower than 20 pixels gets a 28-pixel box, and any other name gets its width plus
    // 8, e.g. 100 → 108.
    int width = textSize.cx < 20 ? MIN_EDIT_BOX_WIDTH : textSize.cx + EDIT_BOX_PADDING;
    // Worked example: client width 200, left 150, width 108 gives left 92 and shift 58. Scrolling
    // the content 58 to the right keeps the label under the moved box.
    const int shift = FitEditBox(left, width, client.right);
    if (shift != 0) {
        m_hAxis.position += shift;
        UpdateScrollBars();
    }

    // Set before the edit exists, so that an EndRename reached through the edit's EN_KILLFOCUS or
    // its Return key finds a rename to commit.
    m_renameNode = node;
    RECT box = {left, label.top, left + width, label.top + textSize.cy};
    m_edit.Create(m_hWnd, box, text.GetString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL);
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    m_edit.SetFocus();
    // The whole name is selected, so typing replaces it.
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    Invalidate();
    RaiseEvent(OnBeginRename);
}

// Runs on each EN_CHANGE. It keeps the box's left and top and applies BeginRename's width rule,
// but caps the right edge at the client edge instead of scrolling.
void CTreeView::FitEditToText()
{
    if (!m_edit.IsWindow()) return;
    const SIZE textSize = MeasureText(m_hWnd, m_bitmap, m_font, zel::GetWindowText(m_edit));
    RECT box = {};
    m_edit.GetWindowRect(&box);
    ScreenToClient(&box);
    RECT client = {};
    GetClientRect(&client);
    int right = textSize.cx < 20 ? box.left + MIN_EDIT_BOX_WIDTH : box.left + textSize.cx + EDIT_BOX_PADDING;
    right = std::min(right, static_cast<int>(client.right));
    m_edit.SetWindowPos(nullptr, box.left, box.top, right - box.left, textSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CTreeView::EndRename()
{
    if (!m_renameNode) {
        CancelRename();
        return;
    }
    // The text is read before CancelRename destroys the edit. An unchanged name (compared
    // case-sensitively) raises no OnRename.
    const CString text = zel::GetWindowText(m_edit);
    const TreeNodePtr node = m_renameNode;
    CancelRename();
    if (text == node->GetName()) return;
    // The node and the new name are held only for the length of the OnRename callback, then
    // cleared.
    m_committingNode = node;
    m_committingText = text;
    RaiseEvent(OnRename, node, text);
    m_committingNode.reset();
    m_committingText = CString();
    Invalidate();
}

bool CTreeView::EndRenameIfRunning()
{
    const bool running = IsRenaming();
    EndRename();
    return running;
}

void CTreeView::CancelRename()
{
    // OnEndRename is raised only when a rename was running; the edit window is destroyed below in
    // either case.
    if (m_renameNode) {
        m_renameNode.reset();
        StopRenameTimer();
        Invalidate();
        RaiseEvent(OnEndRename);
    }
    // Destroyed once: the focus it loses on the way out comes back as an
    // EN_KILLFOCUS, which must not close it again.
    if (m_edit.IsWindow() && m_edit.m_hWnd != m_closingEdit) {
        m_closingEdit = m_edit.m_hWnd;
        m_edit.DestroyWindow();
        m_closingEdit = nullptr;
    }
}

LRESULT CTreeView::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    // Commands from any other child pass on unhandled.
    if (!from || from != m_edit.m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    if (from == m_closingEdit) return 0;
    if (HIWORD(wParam) == EN_KILLFOCUS) EndRename(); // leaving the box commits
    else if (HIWORD(wParam) == EN_CHANGE) FitEditToText();
    else bHandled = FALSE;
    return 0;
}

LRESULT CTreeView::OnEditKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Both keys close the edit before focus returns to the tree. The EN_KILLFOCUS sent while the
    // edit is destroyed is then ignored, so an Escape is never turned into a commit.
    if (wParam == VK_RETURN) EndRename();
    else if (wParam == VK_ESCAPE) CancelRename();
    else {
        bHandled = FALSE;
        return 0;
    }
    SetFocus();
    return 0;
}

LRESULT CTreeView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam == RENAME_TIMER) {
        // The timer is one-shot. BeginRename returns at once when nothing is selected. The message
        // is passed on in every case.
        StopRenameTimer();
        BeginRename(GetSelectedNode());
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CTreeView::OnFocusChange(UINT, WPARAM, LPARAM, BOOL&)
{
    // A focus change either way drops a pending delayed rename. It also repaints, because PaintRow
    // draws with a focused flag.
    StopRenameTimer();
    Invalidate();
    return 0;
}

LRESULT CTreeView::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // The rename edit keeps its own I-beam.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    // TRUE stops the default cursor from replacing the one just set.
    SetRightSplitterCursor(m_hWnd, m_services);
    return TRUE;
}

LRESULT CTreeView::OnNcButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    // The splitter zone is measured on the window's width, border included, so a press on the
    // border can land in it. The client x may then exceed the client width.
    POINT point = PointOf(lParam);
    ScreenToClient(&point);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    EndRename();
    SetFocus();
    m_mouseMode = MODE_NONE;
    m_pressedNode.reset();
    // The splitter starts only if the view still holds the capture after the rename commit and the
    // focus change.
    if (::GetCapture() == m_hWnd && InRightSplitter(m_hWnd, m_services, point.x)) {
        StartSplitter();
        return 0;
    }
    bHandled = FALSE; // the scroll bars
    return 0;
}

LRESULT CTreeView::OnKeyDownMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // During a drag, keys do not move the selection. Escape releases the capture, and
    // OnCaptureChanged then raises OnDragCancel.
    if (m_mouseMode == MODE_DRAG) {
        // Losing the capture raises the drag's cancel.
        if (wParam == VK_ESCAPE) ::ReleaseCapture();
        return 0;
    }
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CTreeView::OnButtonDown(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    bool renameClick = IsRenaming() && IsLeftButton(message);
    // Read before SetFocus, so a click that first focuses the tree can never start a rename.
    const bool hadFocus = ::GetFocus() == m_hWnd;
    // Releasing first sends WM_CAPTURECHANGED, which ends any earlier gesture; a drag still
    // running raises its cancel there.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetCapture();
    EndRename();
    SetFocus();
    // If the capture was lost, for instance inside the rename commit's callback, the press ends
    // here like a click into a rename.
    if (::GetCapture() != m_hWnd) renameClick = true;

    RECT row = {};
    RECT label = {};
    const TreeNodePtr node = HitTest(point.y, &row, &label);
    m_pressPoint = point;
    m_mouseMode = MODE_NONE;
    m_pressedNode = node;
    if (renameClick) return 0; // a left click into a running rename only ends it

    if (InRightSplitter(m_hWnd, m_services, point.x)) {
        StartSplitter();
        return 0;
    }
    const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
    // An empty area keeps the selection. A right press there still opens a context menu for a null
    // node.
    if (!node) {
        if (right) m_mouseMode = MODE_CONTEXT;
        return 0;
    }
    if (right) {
        if (node->CanSelect()) SelectNode(node);
        m_mouseMode = MODE_CONTEXT;
    } else if (message == WM_LBUTTONDBLCLK && node->IsCollapsible()) {
        if (node->CanSelect()) SelectNode(node);
        // A double click toggles expansion and leaves the mode at NONE, so no drag or rename can
        // follow.
        node->expanded = !node->expanded;
        Invalidate();
    } else if (node->IsCollapsible() && row.left - EXPANDER_ZONE <= point.x && point.x < row.left) {
        node->expanded = !node->expanded;
        Invalidate();
    } else if (node->CanSelect()) {
        // A rename press needs all of these: the tree already had focus, the node was already
        // selected and can be renamed, a single left press (not a double click), and a press on or
        // right of the name. SelectNode still raises OnSelChanged.
        const bool renamePress = hadFocus && node->selected && node->CanRename() && message == WM_LBUTTONDOWN &&
                                 point.x >= label.left;
        m_mouseMode = renamePress ? MODE_RENAME_PRESS : MODE_PRESS;
        SelectNode(node);
    }
    return 0;
}

LRESULT CTreeView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    if (m_mouseMode == MODE_PRESS || m_mouseMode == MODE_RENAME_PRESS) {
        // Worked example: a press at (10,10) and a move to (10,22) moves 12 in y and starts the
        // drag. If the receiver refuses, the mode becomes NONE, so later moves and the release do
        // nothing, and a rename press is dropped.
        if (MovedForDrag(m_pressPoint, point)) {
            bool allowed = false;
            RaiseEvent(OnQueryCanDrag, m_pressedNode, allowed);
            m_mouseMode = allowed ? MODE_DRAG : MODE_NONE;
        }
    } else if (m_mouseMode == MODE_DRAG) {
        RaiseEvent(OnDragOver, m_pressedNode, point);
    } else if (m_mouseMode == MODE_SPLITTER) {
        DragTreePane(m_services, m_pressPoint, m_startTreeWidth);
    }
    return 0;
}

LRESULT CTreeView::OnButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point = PointOf(lParam);
    const int mode = m_mouseMode;
    // The mode is cleared before the capture is released. OnCaptureChanged then sees NONE and
    // raises no OnDragCancel for a drop. The drop point is in client coordinates; the context
    // point is in screen coordinates.
    m_mouseMode = MODE_NONE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (mode == MODE_RENAME_PRESS) StartRenameTimer();
    else if (mode == MODE_DRAG) RaiseEvent(OnDrop, m_pressedNode, point);
    else if (mode == MODE_CONTEXT) RaiseEvent(OnContextMenu, m_pressedNode, zel::ClientToScreen(point, m_hWnd));
    return 0;
}

LRESULT CTreeView::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    // A capture lost to Escape or another window while dragging cancels the drag at the cursor's
    // client position. Every gesture ends here.
    if (m_mouseMode == MODE_DRAG) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        RaiseEvent(OnDragCancel, m_pressedNode, cursor);
    }
    m_mouseMode = MODE_NONE;
    Invalidate();
    return 0;
}
