// Selecting a tree node with the tab of its root, renaming nodes, storing
// an edited list cell, sorting and single-item selection.
#include "Application.h"

#include "BookmarkNode.h"
#include "CommandTransaction.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "DateTime.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "ListSort.h"
#include "QuindLane.h"
#include "Text.h"
#include "TrashCanRootNode.h"

// The tab is chosen by the first root whose subtree holds the node, tried in the order content,
// bookmark, store, trash. A node under none of them is not selected at all. A null node skips the
// tab and is passed on to the tree as it is.
void CApplication::SelectNode(const TreeNodePtr& node)
{
    std::shared_ptr<CTreeView> tree = m_editor->GetTreeView();
    if (node) {
        int tab = TAB_NONE;
        if (node->IsInSubtreeOf(m_contentRoot))
            tab = TAB_CONTENTS;
        else if (node->IsInSubtreeOf(m_bookmarkRoot))
            tab = TAB_BOOKMARK;
        else if (node->IsInSubtreeOf(m_quindLane->GetRoot()))
            tab = TAB_STORE;
        else if (node->IsInSubtreeOf(m_trashCanRoot))
            tab = TAB_TRASHCAN;
        if (tab == TAB_NONE) return;
        m_editor->SelectTab(tab);
        tree->EnsureVisible(node);
    }
    tree->SelectNode(node);
}

TreeNodePtr CApplication::GetSelectedNode() const
{
    return m_editor->GetTreeView()->GetSelectedNode();
}

void CApplication::RenameNode(const TreeNodePtr& node, const CString& name)
{
    // Both casts are tried. A node of neither kind is left unchanged.
    if (auto folder = std::dynamic_pointer_cast<CContentNode>(node)) RenameContentFolder(folder, name);
    if (auto folder = std::dynamic_pointer_cast<CBookmarkNode>(node)) RenameBookmarkFolder(name, folder);
}

void CApplication::SetItemText(const ListItemPtr& item, int column, const CString& text)
{
    // Renaming a file takes its own path through RenameFile, without the transaction and the
    // rollback below.
    if (!item || !IsEditableColumn(column)) return;
    if (column == COLUMN_FILE_NAME) {
        RenameFile(item, text);
        return;
    }

    // A snapshot of every field the edit may touch, so that a failure puts
    // back exactly what was there (a tempo shown rounded would not).
    CListItem before;
    before.CopyUserFields(*item);
    const CString lastUpdate = item->GetLastUpdate();
    bool committed = false;
    try {
        zel::CError errors;
        CCommandTransaction transaction(*m_dataBase, errors);
        // The text is trimmed before the item parses it, so surrounding spaces never reach the
        // database.
        item->SetColumnText(zel::Trim(text), column);
        item->SetLastUpdate(zel::NowText());
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*m_dataBase, errors);
        if (!update) throw errors;
        if (!UpdateContentItem(errors, *m_dataBase, item, *update)) throw errors;
        transaction.Commit();
        committed = true;
    } catch (...) {
        ShowException(GetMainWindow(), std::current_exception());
    }
    // The fields are also put back when Commit itself throws, because committed is set only after
    // it returns.
    if (!committed) {
        item->CopyUserFields(before);
        item->SetLastUpdate(lastUpdate);
    }
}

void CApplication::SortItems(ListItemVector& items) const
{
    m_sorter.Sort(*m_editor->GetListHeaderView()->GetColumns(), items);
}

void SelectListItem(CListView& listView, const ListItemPtr& item)
{
    listView.SelectItems(ListItemVector{item});
}
