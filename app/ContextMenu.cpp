/*
 * Wraps one loaded menu resource: the constructor swaps in the texts of the listed items, and the
 * other methods act on the menu only when the load succeeded.
 */
#include "ContextMenu.h"

#include "CString.h"
#include "TextTable.h"

CContextMenu::CContextMenu(WORD resource, std::initializer_list<CMenuText> itemTexts)
    : m_menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource)))
{
    if (!m_menu) return;
    for (const CMenuText& item : itemTexts) {
        const CString text = texts[3][item.textId];
        ::ModifyMenuW(m_menu, item.command, MF_BYCOMMAND | MF_STRING, item.command, text.GetString());
    }
}

CContextMenu::~CContextMenu()
{
    if (m_menu) ::DestroyMenu(m_menu);
}

// The moved-from object gives up its handle, so only one destructor destroys the menu.
CContextMenu::CContextMenu(CContextMenu&& other) noexcept : m_menu(other.m_menu)
{
    other.m_menu = nullptr;
}

HMENU CContextMenu::GetPopup() const
{
    return m_menu ? ::GetSubMenu(m_menu, 0) : nullptr;
}

void CContextMenu::Remove(UINT command)
{
    if (m_menu) ::DeleteMenu(m_menu, command, MF_BYCOMMAND);
}

void CContextMenu::Grey(UINT command)
{
    if (m_menu) ::EnableMenuItem(m_menu, command, MF_BYCOMMAND | MF_GRAYED);
}
