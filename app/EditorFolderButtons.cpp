// The bottom view's folder buttons: add a sound folder, make a new folder in
// the selected content folder, take the selected registered folder off the list.
#include "Editor.h"

#include "Application.h"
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
    if (const auto folder = std::dynamic_pointer_cast<CContentNode>(m_application.GetSelectedNode()))
        m_application.CreateFolder(folder);
}

void CEditor::OnDeleteFolderClick()
{
    if (const auto folder = std::dynamic_pointer_cast<CContentTopNode>(m_application.GetSelectedNode()))
        m_application.RemoveSoundFolder(folder);
}
