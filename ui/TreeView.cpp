/*
 * A tree of nodes is drawn as fixed-height rows in a double-buffered window that scrolls both
 * ways. Rows() flattens the visible part of the tree into a cached list, which is rebuilt when the
 * view clears m_rowsValid or the node change count moves. Every piece of geometry (row origin,
 * node and label rectangles, hit tests) comes from a row's index, its level and the two scroll
 * positions. Paint refreshes the extents and scroll bars, then draws only the rows in view, and
 * OnPaint copies the buffer out when dirty. Scrolling, sizing and invalidating end a running
 * rename or stop its timer.
 */
#include "TreeView.h"

#include "SkinImages.h"
#include "BufferedPaint.h"
#include "ViewDrawing.h"

#include <algorithm>
#include <cwchar>

namespace {

const COLORREF BACKGROUND = RGB(255, 255, 248);
const COLORREF HIGHLIGHT_TOP = RGB(248, 229, 214);
const COLORREF HIGHLIGHT_BOTTOM = RGB(251, 215, 189);
const COLORREF HIGHLIGHT_UNFOCUSED = RGB(208, 208, 208);
const COLORREF TEXT = RGB(75, 75, 75);
const int ICON_SIZE = 16;

// A hidden node drops its whole subtree. A collapsed node gets its own row, but its children get
// none.
void AppendSubtree(CTreeNode& node, std::vector<CTreeNode*>& rows)
{
    if (!node.visible) return;
    rows.push_back(&node);
    if (node.expanded)
        for (const TreeNodePtr& child : node.GetChildren()) AppendSubtree(*child, rows);
}

// The selection is cleared over the whole tree, including nodes that have no row.
void ClearSelection(CTreeNode& node)
{
    node.selected = false;
    for (const TreeNodePtr& child : node.GetChildren()) ClearSelection(*child);
}

void AlphaBlendImage(HDC dc, const zel::CImage& image, int x, int y)
{
    HDC source = image.GetDC();
    if (!source) return;
    // The blend uses the image's own per-pixel alpha at full constant opacity.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, x, y, image.GetWidth(), image.GetHeight(), source, 0, 0, image.GetWidth(), image.GetHeight(),
                 blend);
    image.ReleaseDC();
}

} // namespace

CTreeView::CTreeView(IViewServices& services)
    : m_services(services), m_edit(L"EDIT", this, 1), m_font(CreateIconTitleFont(false)), m_icons(ICON_SIZE)
{
    SetThemeClassList(L"TreeView");
    // Scrolling moves one row vertically and 4 pixels horizontally. The extents stay 1 until the
    // first Paint measures the rows.
    m_hAxis.alwaysShowBar = true;
    m_vAxis.alwaysShowBar = true;
    m_hAxis.lineSize = 4;
    m_vAxis.lineSize = ROW_HEIGHT;
    m_hAxis.extent = 1;
    m_vAxis.extent = 1;
}

CTreeView::~CTreeView()
{
    if (IsWindow()) DestroyWindow();
    // The original font goes back into the buffer's DC before the buffer and m_font are released.
    if (m_bitmap) ::SelectObject(*m_bitmap, m_previousFont);
    m_bitmap.reset();
    ::DeleteObject(m_font);
}

void CTreeView::SetRoot(const TreeNodePtr& root)
{
    // Any rename ends before the tree is swapped. Replacing the root also selects it, which raises
    // OnSelChanged.
    EndRename();
    m_root = root;
    m_rowsValid = false;
    SelectNode(m_root);
    Invalidate();
}

void CTreeView::SetShowRoot(bool show)
{
    m_showRoot = show;
    m_rowsValid = false;
    Invalidate();
}

void CTreeView::SetDropHighlight(const TreeNodePtr& node)
{
    m_dropHighlight = node;
    Invalidate();
}

void CTreeView::SetShowItemCount(bool show)
{
    m_showItemCount = show;
    Invalidate();
}

void CTreeView::SetItemCountType(CItemCountType type)
{
    m_itemCountType = type;
    Invalidate();
}

void CTreeView::SelectNode(const TreeNodePtr& node)
{
    if (!m_root) return;
    ClearSelection(*m_root);
    Invalidate();
    // A null node leaves nothing selected, yet the event is still raised with null.
    if (node) node->selected = true;
    RaiseEvent(OnSelChanged, node);
}

TreeNodePtr CTreeView::FindSelectedNode(const TreeNodePtr& root)
{
    if (!root) return TreeNodePtr();
    // The search is depth-first and returns the first selected node found, even one that is hidden
    // or under a collapsed parent.
    if (root->selected) return root;
    for (const TreeNodePtr& child : root->GetChildren())
        if (TreeNodePtr found = FindSelectedNode(child)) return found;
    return TreeNodePtr();
}

void CTreeView::EnsureVisible(const TreeNodePtr& node)
{
    if (!node || !IsWindow()) return;
    // Every ancestor is expanded so the node gets a row. Redraw then rebuilds the rows and bars
    // before the rectangle is measured.
    for (TreeNodePtr parent = node->GetParent(); parent; parent = parent->GetParent()) parent->expanded = true;
    Redraw();
    const RECT r = GetNodeRect(node);
    if (::IsRectEmpty(&r)) return;
    RECT client = {};
    GetClientRect(&client);
    const int old = m_vAxis.position;
    // The view scrolls by the least amount that brings the row fully into view. For example, with
    // a client bottom of 200 and a row bottom of 230, the position grows by 30.
    if (r.top < 0) m_vAxis.position -= -r.top;
    else if (r.bottom >= client.bottom) m_vAxis.position += r.bottom - client.bottom;
    // The paint above has set the bars for the current rows: only a move
    // is left to show.
    if (m_vAxis.position == old) return;
    SetVerticalBarPosition();
    // The rows moved: what the back buffer holds is stale.
    Invalidate();
}

void CTreeView::SetVerticalBarPosition()
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = m_vAxis.position;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // The bar keeps the position within its range.
    if (GetScrollInfo(SB_VERT, &info)) m_vAxis.position = info.nPos;
}

const std::vector<CTreeNode*>& CTreeView::Rows() const
{
    const unsigned long changes = CTreeNode::ChangeCount();
    // The cached rows are reused only while no node change has been counted since they were built.
    if (m_rowsValid && changes == m_rowsChangeCount) return m_rows;
    m_rows.clear();
    if (m_root) {
        if (m_showRoot) AppendSubtree(*m_root, m_rows);
        else
            for (const TreeNodePtr& child : m_root->GetChildren()) AppendSubtree(*child, m_rows);
    }
    m_rowsValid = true;
    m_rowsChangeCount = changes;
    // A zero width tells UpdateExtents to measure all names again for the new rows.
    m_contentWidth = 0;
    return m_rows;
}

void CTreeView::GetVisibleNodes(TreeNodeVector& nodes) const
{
    const std::vector<CTreeNode*>& rows = Rows();
    nodes.clear();
    nodes.reserve(rows.size());
    for (CTreeNode* row : rows) nodes.push_back(row->shared_from_this());
}

int CTreeView::FindRowIndex(const TreeNodePtr& node) const
{
    const std::vector<CTreeNode*>& rows = Rows();
    const auto found = std::find(rows.begin(), rows.end(), node.get());
    // The result is -1 for a null node or a node that has no row because it is hidden or under a
    // collapsed parent.
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int CTreeView::IconWidth(const CTreeNode& node)
{
    const SkinImagePtr image = GetSkinImage(static_cast<unsigned int>(node.GetImageIndex()));
    return image ? image->GetWidth() : 0;
}

SIZE CTreeView::NameSize(const CString& name)
{
    // Sizes are cached by text alone, since the tree always measures with m_font.
    auto found = m_nameSizes.find(name);
    if (found != m_nameSizes.end()) return found->second;
    SIZE size = MeasureText(m_hWnd, m_bitmap, m_font, name);
    if (name.IsEmpty()) size.cx = 0; // measured as "0" for its height only
    m_nameSizes.emplace(name, size);
    return size;
}

CTreeView::CRow CTreeView::MakeRow(const CTreeNode& node, int index)
{
    CRow row;
    row.index = index;
    // The row origin comes from indentation and scroll. At level 2 with no horizontal scroll, x =
    // 2*INDENT + 4. Row 3 at vertical position 0 has top = TOP_MARGIN + 3*ROW_HEIGHT.
    row.x = Level(node) * INDENT - m_hAxis.position + 4;
    row.top = TOP_MARGIN + ROW_HEIGHT * index - m_vAxis.position;
    row.iconWidth = IconWidth(node);
    row.name = NameSize(node.GetName());
    return row;
}

bool CTreeView::FindRow(const TreeNodePtr& node, CRow& row)
{
    if (!node) return false;
    const int index = FindRowIndex(node);
    if (index < 0) return false;
    row = MakeRow(*node, index);
    return true;
}

RECT CTreeView::GetNodeRect(const TreeNodePtr& node)
{
    CRow row;
    if (!FindRow(node, row)) return {0, 0, 0, 0};
    // An icon adds its width plus a 5-pixel gap, matching where PaintRow starts the text: 1 pixel
    // after the icon, then 4 more.
    const int iconPart = row.iconWidth ? row.iconWidth + 5 : 0;
    return {row.x, row.top, row.x + iconPart + row.name.cx, row.top + ROW_HEIGHT};
}

RECT CTreeView::GetLabelRect(const TreeNodePtr& node)
{
    CRow row;
    if (!FindRow(node, row)) return {0, 0, 0, 0};
    // The label's left edge and its 4-pixel top offset match where PaintRow draws the text, with
    // or without an icon.
    const int left = row.x + (row.iconWidth ? row.iconWidth + 5 : 4);
    const int top = row.top + 4;
    return {left, top, left + row.name.cx, top + row.name.cy};
}

TreeNodePtr CTreeView::HitTest(int y, RECT* row, RECT* label)
{
    const std::vector<CTreeNode*>& rows = Rows();
    // Truncating towards zero: the top margin belongs to the first row.
    const int index = (m_vAxis.position + y - TOP_MARGIN) / ROW_HEIGHT;
    if (index < 0 || index >= static_cast<int>(rows.size())) return TreeNodePtr();
    const TreeNodePtr node = rows[index]->shared_from_this();
    if (row) *row = GetNodeRect(node);
    if (label) *label = GetLabelRect(node);
    return node;
}

void CTreeView::StopRenameTimer()
{
    // KillTimer is called only for a timer this view has marked as running.
    if (!m_renameTimerRunning) return;
    m_renameTimerRunning = false;
    if (IsWindow()) KillTimer(RENAME_TIMER);
}

void CTreeView::Invalidate()
{
    m_dirty = true;
    if (!IsWindow()) return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // Any change to the picture stops a pending rename timer.
    StopRenameTimer();
}

void CTreeView::Redraw()
{
    RedrawBuffered(m_hWnd, m_dirty, [this] { Paint(); });
    StopRenameTimer();
}

void CTreeView::UpdateExtents(const std::vector<CTreeNode*>& rows)
{
    // Measured again only when the rows were built again.
    if (m_contentWidth == 0) {
        int width = 0;
        for (const CTreeNode* node : rows) {
            const int iconWidth = IconWidth(*node);
            // Each row's width follows the paint layout: indent, icon plus 1, name, then 4. The 8
            // added below is taken off again in Paint's right edge.
            const int w = Level(*node) * INDENT + (iconWidth ? iconWidth + 1 : 0) + NameSize(node->GetName()).cx + 4;
            width = std::max(width, w);
        }
        m_contentWidth = std::max(1, width + 8);
    }
    m_hAxis.extent = m_contentWidth;
    m_vAxis.extent = std::max(1, ROW_HEIGHT * static_cast<int>(rows.size()) + 8);
    RECT client = {};
    GetClientRect(&client);
    const SIZE extent = {m_hAxis.extent, m_vAxis.extent};
    const SIZE clientSize = {client.right, client.bottom};
    // The bars are updated only when the extent or the client size has changed since the last
    // update.
    if (extent.cx == m_barsExtent.cx && extent.cy == m_barsExtent.cy && clientSize.cx == m_barsClient.cx &&
        clientSize.cy == m_barsClient.cy)
        return;
    UpdateScrollBars();
    m_barsExtent = extent;
    // Showing or hiding a bar changes the client size, so it is read again before it is stored.
    GetClientRect(&client); // the bars may have changed it
    m_barsClient = {client.right, client.bottom};
}

void CTreeView::EnsureBuffer(int width, int height)
{
    // The buffer is remade only on a size change, and m_font is selected into every new one.
    if (m_bitmap && m_bitmap->GetWidth() == width && m_bitmap->GetHeight() == height) return;
    if (m_bitmap) ::SelectObject(*m_bitmap, m_previousFont);
    EnsureBackBuffer(m_bitmap, m_hWnd, width, height);
    m_previousFont = ::SelectObject(*m_bitmap, m_font);
}

void CTreeView::Paint()
{
    const std::vector<CTreeNode*>& rows = Rows();
    UpdateExtents(rows);
    RECT client = {};
    GetClientRect(&client);
    EnsureBuffer(client.right, client.bottom);
    HDC dc = *m_bitmap;
    FillSolid(dc, client, BACKGROUND);
    // With no root, only the background is painted.
    if (!m_root) return;
    const bool focused = ::GetFocus() == m_hWnd;
    ::SetBkMode(dc, TRANSPARENT);
    // The highlight band runs to the client edge, or further when the content is wider, so a band
    // scrolled sideways still reaches the longest row.
    const int rightEdge = std::max(static_cast<int>(client.right), m_contentWidth - 8 - m_hAxis.position);
    // Only the rows in view are drawn.
    const int first = std::max(0, (m_vAxis.position - TOP_MARGIN) / ROW_HEIGHT - 1);
    for (int i = first; i < static_cast<int>(rows.size()); ++i) {
        const CRow row = MakeRow(*rows[i], i);
        if (row.top >= client.bottom) break;
        if (row.top + ROW_HEIGHT < 0) continue;
        PaintRow(dc, rows[i]->shared_from_this(), row, rightEdge, focused);
    }
}

void CTreeView::PaintRow(HDC dc, const TreeNodePtr& node, const CRow& row, int rightEdge, bool focused)
{
    const int top = row.top;
    if (node->selected || node == m_dropHighlight) {
        const RECT band = {1 - m_hAxis.position, top + 1, rightEdge - 1, top + ROW_HEIGHT - 1};
        // The gradient marks focus, a rename, a commit or a drop target. A selection in an
        // unfocused tree is grey.
        if (focused || node == m_renameNode || node == m_committingNode || node == m_dropHighlight)
            FillVerticalGradient(dc, band, HIGHLIGHT_TOP, HIGHLIGHT_BOTTOM);
        else
            FillSolid(dc, band, HIGHLIGHT_UNFOCUSED);
    }
    if (node == m_renameNode && m_edit.IsWindow()) PaintEditBoxGround(dc, m_hWnd, m_edit);

    int x = row.x;
    if (node->IsCollapsible() && node->GetChildCount() > 0) {
        // Each glyph picture has its mask at the next index. It is drawn 2 pixels left of the icon
        // and chosen by the node's selected and expanded state.
        const unsigned int glyph = node->selected ? (node->expanded ? 45 : 41) : (node->expanded ? 43 : 39);
        const SkinImagePtr image = GetSkinImage(glyph);
        const SkinImagePtr mask = GetSkinImage(glyph + 1);
        if (image && mask) {
            const int y = top + (ROW_HEIGHT - image->GetHeight()) / 2;
            // The AND-then-OR pair leaves the background visible wherever the mask is white.
            mask->BitBlt(dc, x - mask->GetWidth() - 2, y, mask->GetWidth(), mask->GetHeight(), SRCAND);
            image->BitBlt(dc, x - image->GetWidth() - 2, y, image->GetWidth(), image->GetHeight(), SRCPAINT);
        }
    }
    if (row.iconWidth) {
        PaintIcon(dc, *node, x, top);
        x += row.iconWidth + 1;
    }
    // A node being renamed shows its name in the edit box, so no text is drawn under it.
    if (node == m_renameNode) return;
    // While a rename is being committed, the new text is shown instead of the node's current name.
    CString text = node == m_committingNode ? m_committingText : node->GetName();
    if (m_showItemCount && OnQueryItemCount) {
        int count = 0;
        bool show = false;
        OnQueryItemCount(node, m_itemCountType, count, show);
        if (show) {
            wchar_t suffix[32];
            // The count is appended as " (n)" only when the handler asks for it to be shown.
            std::swprintf(suffix, 32, L" (%d)", count);
            text += suffix;
        }
    }
    ::SetTextColor(dc, TEXT);
    ::ExtTextOutW(dc, x + 4, top + 4, 0, nullptr, text.GetString(), static_cast<UINT>(text.GetLength()), nullptr);
}

void CTreeView::PaintIcon(HDC dc, const CTreeNode& node, int x, int top)
{
    const CString iconFile = node.GetIconFile();
    // A cached icon file wins. Otherwise the skin image is alpha-blended if it has 32 bits per
    // pixel, masked if it has a mask, or copied as is.
    if (!iconFile.IsEmpty()) {
        if (HICON icon = m_icons.Find(iconFile)) {
            ::DrawIconEx(dc, x, top + 2, icon, ICON_SIZE, ICON_SIZE, 0, nullptr, DI_NORMAL);
            return;
        }
    }
    const SkinImagePtr image = GetSkinImage(static_cast<unsigned int>(node.GetImageIndex()));
    const int y = top + (ROW_HEIGHT - image->GetHeight()) / 2;
    if (image->GetBPP() >= 32) {
        AlphaBlendImage(dc, *image, x, y);
        return;
    }
    const SkinImagePtr mask = GetSkinImage(static_cast<unsigned int>(node.GetMaskImageIndex()));
    if (mask) {
        mask->BitBlt(dc, x, y, mask->GetWidth(), mask->GetHeight(), SRCAND);
        image->BitBlt(dc, x, y, image->GetWidth(), image->GetHeight(), SRCPAINT);
    } else {
        image->BitBlt(dc, x, y, image->GetWidth(), image->GetHeight());
    }
}

void CTreeView::OnHScrolled(int delta)
{
    Base::OnHScrolled(delta);
    // Scrolling ends a running rename, and the focus then returns to the tree.
    if (EndRenameIfRunning()) SetFocus();
    Invalidate();
}

void CTreeView::OnVScrolled(int delta)
{
    Base::OnVScrolled(delta);
    if (EndRenameIfRunning()) SetFocus();
    Invalidate();
}

LRESULT CTreeView::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // A resize likewise ends a rename. The focus returns only after the redraw.
    const bool renamed = EndRenameIfRunning();
    Redraw();
    if (renamed) SetFocus();
    bHandled = FALSE;
    return 0;
}

LRESULT CTreeView::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (m_dirty || !m_bitmap) {
        m_dirty = false;
        Paint();
    }
    CopyBackBuffer(m_hWnd, wParam, *m_bitmap);
    return 0;
}

LRESULT CTreeView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // A rename still open when the tree goes is dropped, not committed.
    m_renameNode.reset();
    bHandled = FALSE;
    return 0;
}
