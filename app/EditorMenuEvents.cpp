// The editor's answers to right-clicks (the context menus of the tree, the
// list and the bookmark bar), to a folder dropped in the tree or onto the
// bookmark bar, and to the bar's item clicks and moves.
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "FolderKinds.h"

// Tree context menus and bar item moves go straight to the application. The other events go
// through the editor's handlers below.
void CEditor::BindMenuEvents()
{
    m_treeView->SetOnContextMenu([this](TreeNodePtr node, POINT point) { m_application.ShowNodeMenu(point, node); });
    m_treeView->SetOnDrop([this](TreeNodePtr node, POINT point) { OnTreeDrop(node, point); });
    m_listView->SetOnContextMenu([this](ListItemPtr item, POINT point) { OnListContextMenu(item, point); });
    m_bookmarkBar->SetOnContextMenu(
        [this](BookmarkNodePtr folder, POINT point) { OnBookmarkBarContextMenu(folder, point); });
    m_bookmarkBar->SetOnItemClick([this](BookmarkNodePtr folder) { OnBookmarkBarItemClick(folder); });
    m_bookmarkBar->SetOnItemMove(
        [this](BookmarkNodePtr folder, int gap) { m_application.MoveBookmarkBarItem(folder, gap); });
}

// point is in the tree's client coordinates. It is converted to screen coordinates so it can be
// tested against both the tree's and the bar's window rectangles. A null dragged node gives an
// untouched, default-constructed drop.
CEditor::CFolderDrop CEditor::FindFolderDrop(const TreeNodePtr& dragged, POINT point) const
{
    CFolderDrop drop;
    if (!dragged) return drop;
    const auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(dragged);
    POINT screen = point;
    ::ClientToScreen(*m_treeView, &screen);
    RECT rect = {0, 0, 0, 0};
    ::GetWindowRect(*m_treeView, &rect);
    if (::PtInRect(&rect, screen)) {
        // Into another folder of its kind that is neither inside it nor its parent.
        const TreeNodePtr hit = m_treeView->HitTest(point.y);
        const bool sameKind = (IsContentFolder(dragged) && IsContentFolder(hit)) ||
                              (IsBookmarkFolder(dragged) && IsBookmarkFolder(hit));
        // A null hit fails both kind tests, so the short-circuit never dereferences it. Excluding
        // the subtree stops a folder from moving into itself, and excluding the parent skips a
        // move that would change nothing.
        if (sameKind && !hit->IsInSubtreeOf(dragged) && hit != dragged->GetParent()) drop.target = hit;
        return drop;
    }
    // A hidden bar takes nothing.
    if (!m_bookmarkBar->IsWindow() || !m_bookmarkBar->IsWindowVisible()) return drop;
    ::GetWindowRect(*m_bookmarkBar, &rect);
    // Only a bookmark folder whose barItemIndex is 0 can be dropped onto the bar.
    drop.onBar = ::PtInRect(&rect, screen) && bookmark && bookmark->barItemIndex == 0;
    return drop;
}

void CEditor::OnTreeDrop(const TreeNodePtr& dragged, POINT point)
{
    // The drag is ended first, so it ends whichever branch runs below, including none.
    EndTreeDrag();
    const CFolderDrop drop = FindFolderDrop(dragged, point);
    if (drop.onBar) {
        // onBar is only set when dragged is a CBookmarkNode, so this static cast matches its type.
        const auto folder = std::static_pointer_cast<CBookmarkNode>(dragged);
        m_application.UpdateBookmarkFolder(folder->GetName(), true, folder);
    } else if (const auto target = std::dynamic_pointer_cast<CContentNode>(drop.target)) {
        // A content target was only accepted when dragged is also a content folder, and the same
        // holds for bookmarks below.
        m_application.MoveContentFolder(std::static_pointer_cast<CContentNode>(dragged), target);
    } else if (const auto bookmarkTarget = std::dynamic_pointer_cast<CBookmarkNode>(drop.target)) {
        m_application.MoveBookmarkFolder(std::static_pointer_cast<CBookmarkNode>(dragged), bookmarkTarget);
    }
}

void CEditor::OnListContextMenu(const ListItemPtr& item, POINT point)
{
    // A right-click on an unselected item, or on empty space, shows no menu.
    if (item && item->selected) m_application.ShowItemMenu(point, item);
}

void CEditor::OnBookmarkBarContextMenu(const BookmarkNodePtr& folder, POINT point)
{
    if (folder)
        m_application.ShowBookmarkBarItemMenu(point, folder);
    else
        m_application.ShowBookmarkBarMenu(point);
}

void CEditor::OnBookmarkBarItemClick(const BookmarkNodePtr& folder)
{
    // The selection is remembered only while the contents tab is current, before selecting the bar
    // folder changes it.
    if (m_topView->m_currentTab == TAB_CONTENTS) m_contentsMemory = m_treeView->GetSelectedNode();
    m_application.SelectNode(folder);
}

void CEditor::NewBookmarkFolderToName(const std::shared_ptr<CBookmarkNode>& parent)
{
    // If NewBookmarkFolder returns null, nothing is selected or renamed.
    if (const auto folder = m_application.NewBookmarkFolder(parent)) {
        m_application.SelectNode(folder);
        m_treeView->BeginRename(folder);
    }
}
