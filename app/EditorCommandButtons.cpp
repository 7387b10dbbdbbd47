// The bottom view's folder and file property buttons, the bookmark and
// delete buttons for the list's selected sounds, and the columns button.
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"

// Each lambda ignores the CToolButton argument and calls the matching handler on this editor.
void CEditor::BindCommandButtons()
{
    m_bottomView->GetFolderPropertyButton()->SetOnClick([this](CToolButton*) { OnFolderPropertyClick(); });
    m_bottomView->GetBookmarkButton()->SetOnClick([this](CToolButton*) { OnBookmarkClick(); });
    m_bottomView->GetFilePropertyButton()->SetOnClick([this](CToolButton*) { OnFilePropertyClick(); });
    m_bottomView->GetDeleteButton()->SetOnClick([this](CToolButton*) { OnDeleteFilesClick(); });
    m_bottomView->GetColumnsButton()->SetOnClick([this](CToolButton*) { OnColumnsClick(); });
}

// The selected node's own type picks the dialog: a content folder or a bookmark folder gets its
// properties, while any other node, or no selection at all (a null pointer fails both casts), does
// nothing.
void CEditor::OnFolderPropertyClick()
{
    const TreeNodePtr node = m_application.GetSelectedNode();
    if (const auto folder = std::dynamic_pointer_cast<CContentNode>(node))
        m_application.ShowContentFolderProperties(folder);
    else if (const auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node))
        m_application.ShowBookmarkFolderProperties(bookmark);
}

void CEditor::OnBookmarkClick()
{
    const ListItemVector items = m_listView->GetSelectedItems();
    if (!items.empty()) m_application.BookmarkItems(items);
}

// One selected sound opens the single-file properties and several open the multi-file properties;
// an empty selection opens nothing.
void CEditor::OnFilePropertyClick()
{
    const ListItemVector items = m_listView->GetSelectedItems();
    if (items.size() == 1)
        m_application.ShowContentFileProperties(items.front());
    else if (items.size() > 1)
        m_application.ShowContentFilesProperties(items);
}

// An empty selection returns before the tree is consulted. Under the trash root or the store,
// neither cast succeeds and nothing happens.
void CEditor::OnDeleteFilesClick()
{
    const ListItemVector items = m_listView->GetSelectedItems();
    if (items.empty()) return;
    const TreeNodePtr node = m_application.GetSelectedNode();
    if (std::dynamic_pointer_cast<CContentNode>(node))
        m_application.DeleteFilesToTrash(items);
    else if (const auto folder = std::dynamic_pointer_cast<CBookmarkNode>(node))
        m_application.RemoveItemsFromBookmarkFolder(items, folder);
}

void CEditor::OnColumnsClick()
{
    m_application.ShowViewSettings(1);
}
