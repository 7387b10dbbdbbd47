// The right-click menus of the tree, the list and the bookmark bar: their
// resources, their commands, and each menu built with the items that apply
// to what was right-clicked. CApplication's Show...Menu operations show them
// and carry out the choice.
#pragma once

#include "ContextMenu.h"
#include "TreeNode.h"

class CBookmarkNode;

enum CContextMenuResource : WORD {
    IDR_BOOKMARK_FOLDER_MENU = 107,
    IDR_ITEM_MENU = 108,
    IDR_BOOKMARK_BAR_MENU = 110,
    IDR_BOOKMARK_BAR_ITEM_MENU = 111,
    IDR_SOUND_FOLDER_MENU = 116,
    IDR_SUB_FOLDER_MENU = 118,
    IDR_TRASH_CAN_MENU = 155,
    IDR_TRASH_ITEM_MENU = 156,
};

// The context menus' commands; a number means the same command as in the main menu.
enum CContextCommand : UINT {
    ID_MENU_DELETE = 40004,
    ID_MENU_PROPERTY = 40005,
    ID_MENU_BOOKMARK = 40007,
    ID_MENU_REMOVE_FROM_BOOKMARK = 40008,
    ID_MENU_ADD_BAR_FOLDER = 40009,
    ID_MENU_NEW_FOLDER = 40010,
    ID_MENU_UPDATE_DATABASE = 40011,
    ID_MENU_REMOVE_SOUND_FOLDER = 40012,
    ID_MENU_PLAY = 40022,
    ID_MENU_STOP = 40023,
    ID_MENU_RESTORE = 40025,
    ID_MENU_EMPTY_TRASH = 40028,
    ID_MENU_VIEW_TRASH = 40030,
    ID_MENU_CHANGE_ICON = 40053,
    ID_MENU_RESET_ICON = 40056,
};

// What the list shows, as far as its menu's items depend on it.
enum class CItemMenuKind {
    CONTENT_FOLDER,  // a content folder's sounds
    BOOKMARK_FOLDER, // a bookmark folder's members
    SEARCH_RESULTS,  // no node selected
    OTHER,
};
// The kind for the tree's selected node (empty: the search results).
CItemMenuKind ItemMenuKindOf(const TreeNodePtr& selected);

CContextMenu BuildSoundFolderMenu();
CContextMenu BuildSubFolderMenu();
// The root keeps no Delete; exactly one of Change Icon and Reset Icon stays.
CContextMenu BuildBookmarkFolderMenu(const CBookmarkNode& folder);
// Empty Trash greyed for an empty trash can, View greyed without its folder on disk.
CContextMenu BuildTrashCanMenu(bool trashEmpty, bool folderExists);
CContextMenu BuildItemMenu(CItemMenuKind kind);
CContextMenu BuildTrashItemMenu();
CContextMenu BuildBookmarkBarMenu();
CContextMenu BuildBookmarkBarItemMenu(const CBookmarkNode& folder);
