// Placeholders of the content commands: the menu, the buttons and the
// renames reach these and the library does not change yet. Replaced by the
// real commands, file by file.
#include "Application.h"

#include "ContentNode.h"

std::shared_ptr<CContentTopNode> CApplication::AddSoundFolder(const CString&)
{
    return std::shared_ptr<CContentTopNode>();
}

void CApplication::OnUpdateDatabase() {}

void CApplication::RenameContentFolder(const std::shared_ptr<CContentNode>&, const CString&) {}

void CApplication::RenameFile(const ListItemPtr&, const CString&) {}
