// CContextMenu: one right-click menu as it is about to be shown: loaded from
// the program's resources, its item texts put in from the text table in the
// language in use, and the items that do not apply removed or greyed. Owns
// the loaded menu and destroys it.
#pragma once

#include <windows.h>

#include <initializer_list>

// A menu item's command and the id of its text in category 3.
struct CMenuText {
    UINT command;
    int textId;
};

class CContextMenu {
public:
    // Nothing is loaded when the resource is missing (IsLoaded is false).
    CContextMenu(WORD resource, std::initializer_list<CMenuText> itemTexts);
    ~CContextMenu();
    CContextMenu(CContextMenu&& other) noexcept;
    CContextMenu(const CContextMenu&) = delete;
    CContextMenu& operator=(const CContextMenu&) = delete;
    CContextMenu& operator=(CContextMenu&&) = delete;

    bool IsLoaded() const { return m_menu != nullptr; }
    // The menu's first popup: what is shown; null when nothing is loaded.
    HMENU GetPopup() const;
    void Remove(UINT command);
    void Grey(UINT command);

private:
    HMENU m_menu = nullptr;
};
