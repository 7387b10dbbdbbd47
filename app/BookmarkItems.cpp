// Bookmarking the list's sounds: the bookmark chooser picks the folder, then
// the sounds join it. The chooser's New Folder and renames are the bookmark
// commands themselves, so they are stored and reported as anywhere else.
#include "Application.h"

#include "BookmarkNode.h"
#include "Editor.h"
#include "IBookmarkFolderServices.h"

#include <shlwapi.h>

namespace {

class CBookmarkFolderServices : public IBookmarkFolderServices {
public:
    explicit CBookmarkFolderServices(CApplication& application) : m_application(application) {}

    std::shared_ptr<CBookmarkNode> NewBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent) override
    {
        return m_application.NewBookmarkFolder(parent);
    }
    void RenameBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder, const CString& name) override
    {
        m_application.RenameBookmarkFolder(name, folder);
    }

private:
    CApplication& m_application;
};

} // namespace

void CApplication::BookmarkItems(const ListItemVector& items)
{
    // Sounds in the trash (relative paths) never become members; with only
    // such sounds there is nothing to choose a folder for.
    ListItemVector sounds;
    for (const ListItemPtr& item : items)
        if (!::PathIsRelativeW(item->GetPath())) sounds.push_back(item);
    if (sounds.empty()) return;
    CBookmarkFolderServices folders(*this);
    const std::shared_ptr<CBookmarkNode> folder =
        GetPrompt().ChooseBookmarkFolder(GetMainWindow(), m_editor->GetServices(), folders, GetBookmarkRoot());
    if (folder) AddItemsToBookmarkFolder(sounds, folder);
}
