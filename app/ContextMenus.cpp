// The context menus: each is built for what was right-clicked, shown at the
// mouse position (kept on a monitor) owned by the main window, and the chosen
// command is carried out on the node, the bar item or the selection the menu
// was opened for.
#include "ContextMenus.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "WindowUtil.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

// Only the folder's own icon file counts, so exactly one of the two stays.
void RemoveIconItem(CContextMenu& menu, const CBookmarkNode& folder)
{
    // An empty icon file leaves nothing to reset, so Reset Icon goes; a folder with an icon file
    // loses Change Icon instead.
    menu.Remove(folder.GetIconFile().IsEmpty() ? ID_MENU_RESET_ICON : ID_MENU_CHANGE_ICON);
}

} // namespace

CItemMenuKind ItemMenuKindOf(const TreeNodePtr& selected)
{
    if (!selected) return CItemMenuKind::SEARCH_RESULTS;
    // A content node is tested before a bookmark node; any other non-null node is OTHER.
    if (std::dynamic_pointer_cast<CContentNode>(selected)) return CItemMenuKind::CONTENT_FOLDER;
    if (std::dynamic_pointer_cast<CBookmarkNode>(selected)) return CItemMenuKind::BOOKMARK_FOLDER;
    return CItemMenuKind::OTHER;
}

CContextMenu BuildSoundFolderMenu()
{
    // The second number of each pair is a text id; each builder uses its own block of ids, the 40s
    // here, the 50s for subfolders and the 70s for bookmark folders.
    return CContextMenu(IDR_SOUND_FOLDER_MENU, {{ID_MENU_NEW_FOLDER, 40},
                                                {ID_MENU_REMOVE_SOUND_FOLDER, 41},
                                                {ID_MENU_UPDATE_DATABASE, 43},
                                                {ID_MENU_PROPERTY, 42}});
}

CContextMenu BuildSubFolderMenu()
{
    return CContextMenu(IDR_SUB_FOLDER_MENU, {{ID_MENU_NEW_FOLDER, 50}, {ID_MENU_DELETE, 51}, {ID_MENU_PROPERTY, 52}});
}

CContextMenu BuildBookmarkFolderMenu(const CBookmarkNode& folder)
{
    CContextMenu menu(IDR_BOOKMARK_FOLDER_MENU, {{ID_MENU_NEW_FOLDER, 70},
                                                 {ID_MENU_DELETE, 71},
                                                 {ID_MENU_CHANGE_ICON, 73},
                                                 {ID_MENU_RESET_ICON, 74},
                                                 {ID_MENU_PROPERTY, 72}});
    // The root cannot be deleted, so its menu has no Delete; ShowBookmarkFolderMenu checks the
    // type again before deleting.
    if (dynamic_cast<const CBookmarkRootNode*>(&folder)) menu.Remove(ID_MENU_DELETE);
    RemoveIconItem(menu, folder);
    return menu;
}

CContextMenu BuildTrashCanMenu(bool trashEmpty, bool folderExists)
{
    CContextMenu menu(IDR_TRASH_CAN_MENU, {{ID_MENU_EMPTY_TRASH, 80}, {ID_MENU_VIEW_TRASH, 82}});
    // Greyed rather than removed, the items stay visible but unusable when there is nothing to
    // empty or no folder on disk to open.
    if (trashEmpty) menu.Grey(ID_MENU_EMPTY_TRASH);
    if (!folderExists) menu.Grey(ID_MENU_VIEW_TRASH);
    return menu;
}

CContextMenu BuildItemMenu(CItemMenuKind kind)
{
    CContextMenu menu(IDR_ITEM_MENU, {{ID_MENU_PLAY, 20},
                                      {ID_MENU_STOP, 21},
                                      {ID_MENU_DELETE, 22},
                                      {ID_MENU_BOOKMARK, 23},
                                      {ID_MENU_REMOVE_FROM_BOOKMARK, 24},
                                      {ID_MENU_PROPERTY, 25}});
    // Sounds of a folder are deleted, members of a bookmark folder taken out of it.
    if (kind != CItemMenuKind::CONTENT_FOLDER) menu.Remove(ID_MENU_DELETE);
    if (kind != CItemMenuKind::BOOKMARK_FOLDER) menu.Remove(ID_MENU_REMOVE_FROM_BOOKMARK);
    // Example: for BOOKMARK_FOLDER, Delete and Bookmark are removed and Remove From Bookmark
    // stays; for SEARCH_RESULTS only Bookmark stays of the three.
    if (kind != CItemMenuKind::CONTENT_FOLDER && kind != CItemMenuKind::SEARCH_RESULTS) menu.Remove(ID_MENU_BOOKMARK);
    return menu;
}

CContextMenu BuildTrashItemMenu()
{
    return CContextMenu(IDR_TRASH_ITEM_MENU, {{ID_MENU_RESTORE, 81}});
}

CContextMenu BuildBookmarkBarMenu()
{
    return CContextMenu(IDR_BOOKMARK_BAR_MENU, {{ID_MENU_ADD_BAR_FOLDER, 100}});
}

CContextMenu BuildBookmarkBarItemMenu(const CBookmarkNode& folder)
{
    CContextMenu menu(IDR_BOOKMARK_BAR_ITEM_MENU,
                      {{ID_MENU_CHANGE_ICON, 102}, {ID_MENU_RESET_ICON, 103}, {ID_MENU_PROPERTY, 101}});
    RemoveIconItem(menu, folder);
    return menu;
}

UINT CApplication::TrackContextMenu(const CContextMenu& menu, POINT point)
{
    HMENU popup = menu.GetPopup();
    // A menu whose resource failed to load yields 0, which every caller's switch treats as no
    // choice.
    if (!popup) return 0;
    // Only the x coordinate is adjusted; y stays as passed.
    point.x = zel::ClampXToMonitor(point);
    const HWND owner = GetMainWindow();
    // When m_trackMenu is set it replaces TrackPopupMenu, receiving the popup, point and owner,
    // and its return is taken as the chosen command.
    if (m_trackMenu) return m_trackMenu(popup, point, owner);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen command id, or 0 when dismissed,
    // instead of posting it as a message.
    return static_cast<UINT>(::TrackPopupMenu(popup, TPM_RETURNCMD, point.x, point.y, 0, owner, nullptr));
}

void CApplication::ShowNodeMenu(POINT point, const TreeNodePtr& node)
{
    // The casts are tried in this order and the first match wins; a null node, or one that matches
    // none and is not the trash can root, shows no menu.
    if (auto top = std::dynamic_pointer_cast<CContentTopNode>(node))
        ShowSoundFolderMenu(point, top);
    else if (auto content = std::dynamic_pointer_cast<CContentNode>(node))
        ShowSubFolderMenu(point, content);
    else if (auto bookmark = std::dynamic_pointer_cast<CBookmarkNode>(node))
        ShowBookmarkFolderMenu(point, bookmark);
    else if (node && node == GetTrashCanRoot())
        ShowTrashCanMenu(point);
}

void CApplication::ShowSoundFolderMenu(POINT point, const std::shared_ptr<CContentTopNode>& node)
{
    // The built menu is a temporary destroyed once TrackContextMenu returns, before the chosen
    // command runs.
    switch (TrackContextMenu(BuildSoundFolderMenu(), point)) {
    case ID_MENU_NEW_FOLDER: CreateFolder(node); break;
    case ID_MENU_REMOVE_SOUND_FOLDER: RemoveSoundFolder(node); break;
    // Only this folder, without the File menu's question.
    case ID_MENU_UPDATE_DATABASE: UpdateDatabase({node}); break;
    case ID_MENU_PROPERTY: ShowContentFolderProperties(node); break;
    default: break;
    }
}

void CApplication::ShowSubFolderMenu(POINT point, const std::shared_ptr<CContentNode>& node)
{
    switch (TrackContextMenu(BuildSubFolderMenu(), point)) {
    case ID_MENU_NEW_FOLDER: CreateFolder(node); break;
    case ID_MENU_DELETE: DeleteFolderToTrash(node); break;
    case ID_MENU_PROPERTY: ShowContentFolderProperties(node); break;
    default: break;
    }
}

void CApplication::ShowBookmarkFolderMenu(POINT point, const std::shared_ptr<CBookmarkNode>& folder)
{
    switch (TrackContextMenu(BuildBookmarkFolderMenu(*folder), point)) {
    case ID_MENU_NEW_FOLDER:
        // The user types the new folder's name at once.
        if (std::shared_ptr<CBookmarkNode> created = NewBookmarkFolder(folder)) {
            SelectNode(created);
            m_editor->GetTreeView()->BeginRename(created);
        }
        break;
    case ID_MENU_DELETE:
        // Checked again although the root's menu already lacks Delete.
        if (!std::dynamic_pointer_cast<CBookmarkRootNode>(folder)) DeleteBookmarkFolder(folder);
        break;
    case ID_MENU_CHANGE_ICON: ChangeBookmarkFolderIcon(folder); break;
    case ID_MENU_RESET_ICON: ResetBookmarkFolderIcon(folder); break;
    case ID_MENU_PROPERTY: ShowBookmarkFolderProperties(folder); break;
    default: break;
    }
}

void CApplication::ShowTrashCanMenu(POINT point)
{
    // Read once, the folder both decides whether View is greyed and is what the explore verb
    // opens.
    const CString folder = GetTrashCan()->GetFolder();
    switch (TrackContextMenu(BuildTrashCanMenu(GetTrashCan()->GetRootItems().empty(), ::PathIsDirectoryW(folder)),
                             point)) {
    case ID_MENU_EMPTY_TRASH: EmptyTrashCan(); break;
    // The result of ShellExecuteW is not checked, so a failed open shows nothing.
    case ID_MENU_VIEW_TRASH: ::ShellExecuteW(nullptr, L"explore", folder, nullptr, nullptr, SW_SHOWNORMAL); break;
    default: break;
    }
}

void CApplication::ShowItemMenu(POINT point, const ListItemPtr& item)
{
    const TreeNodePtr selected = GetSelectedNode();
    // In the trash can the list holds trashed entries, which get only the Restore menu.
    if (selected && selected == GetTrashCanRoot()) {
        ShowTrashItemMenu(point, item);
        return;
    }
    ListItemVector items;
    try {
        items = m_editor->GetListView()->GetSelectedItems();
    } catch (...) {
        ShowException(GetMainWindow(), std::current_exception());
        return;
    }
    if (items.empty()) return;
    // The kind comes from the selected tree node, not from the right-clicked item, which is unused
    // past the trash check.
    switch (TrackContextMenu(BuildItemMenu(ItemMenuKindOf(selected)), point)) {
    case ID_MENU_PLAY: Play(); break;
    case ID_MENU_STOP: Stop(); break;
    case ID_MENU_DELETE: DeleteFilesToTrash(items); break;
    case ID_MENU_REMOVE_FROM_BOOKMARK:
        // Nothing happens if the selected node is not a bookmark folder; BuildItemMenu offers this
        // item only for one.
        if (auto folder = std::dynamic_pointer_cast<CBookmarkNode>(selected))
            RemoveItemsFromBookmarkFolder(items, folder);
        break;
    case ID_MENU_PROPERTY:
        // One item gets the single-file properties, several get the multi-file ones.
        if (items.size() == 1)
            ShowContentFileProperties(items.front());
        else
            ShowContentFilesProperties(items);
        break;
    default: break;
    }
}

// The right-clicked entry is unused; Restore acts on the list's selection instead.
void CApplication::ShowTrashItemMenu(POINT point, const ListItemPtr&)
{
    // The entries selected when the choice is made.
    if (TrackContextMenu(BuildTrashItemMenu(), point) == ID_MENU_RESTORE)
        RestoreFromTrashCan(m_editor->GetListView()->GetSelectedItems());
}

void CApplication::ShowBookmarkBarMenu(POINT point)
{
    // The point only places the menu; the new bar folder does not depend on where the bar was
    // clicked.
    if (TrackContextMenu(BuildBookmarkBarMenu(), point) == ID_MENU_ADD_BAR_FOLDER) NewBookmarkBarFolder();
}

void CApplication::ShowBookmarkBarItemMenu(POINT point, const std::shared_ptr<CBookmarkNode>& folder)
{
    // Unlike the bookmark folder menu there is no New Folder or Delete here, so a bar item cannot
    // be removed from this menu.
    switch (TrackContextMenu(BuildBookmarkBarItemMenu(*folder), point)) {
    case ID_MENU_CHANGE_ICON: ChangeBookmarkFolderIcon(folder); break;
    case ID_MENU_RESET_ICON: ResetBookmarkFolderIcon(folder); break;
    case ID_MENU_PROPERTY: ShowBookmarkFolderProperties(folder); break;
    default: break;
    }
}
