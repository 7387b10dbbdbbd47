// The bottom view's folder buttons: add a sound folder, make a new folder in
// the selected content or bookmark folder, take the selected registered
// folder off the list or delete the selected folder.
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"

void CEditor::BindFolderButtons()
{
    m_bottomView->GetAddSoundFolderButton()->SetOnClick([this](CToolButton*) { OnAddSoundFolderClick(); });
    m_bottomView->GetNewFolderButton()->SetOnClick([this](CToolButton*) { OnNewFolderClick(); });
    m_bottomView->GetDeleteFolderButton()->SetOnClick([this](CToolButton*) { OnDeleteFolderClick(); });
}

void CEditor::OnAddSoundFolderClick()
{
    m_application.AddSoundFolder(CString());
}

void CEditor::OnNewFolderClick()
{
    const TreeNodePtr node = m_application.GetSelectedNode();
    if (const auto folder = std::dynamic_pointer_cast<CContentNode>(node)) {
        m_application.CreateFolder(folder);
    } else if (const auto parent = std::dynamic_pointer_cast<CBookmarkNode>(node)) {
        if (const auto folder = m_application.NewBookmarkFolder(parent)) {
            m_application.SelectNode(folder);
            m_treeView->BeginRename(folder);
        }
    }
}

void CEditor::OnDeleteFolderClick()
{
    const TreeNodePtr node = m_application.GetSelectedNode();
    if (const auto top = std::dynamic_pointer_cast<CContentTopNode>(node))
        m_application.RemoveSoundFolder(top);
    else if (const auto folder = std::dynamic_pointer_cast<CContentNode>(node))
        m_application.DeleteFolderToTrash(folder);
    else if (const auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node))
        m_application.DeleteBookmarkFolder(bookmark);
}
