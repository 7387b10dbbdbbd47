// COwnedWindow: a plain child window whose every message goes to another
// object's message map (the application's hidden window, for one); what
// that map leaves goes to the default window procedure.
#pragma once

#include "CWindowImpl.h"

namespace zel {

class COwnedWindow : public ATL::CWindowImpl<COwnedWindow> {
public:
    explicit COwnedWindow(ATL::CMessageMap* owner) : m_owner(owner) {}

    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD msgMapID = 0) override
    {
        return m_owner->ProcessWindowMessage(window, message, wParam, lParam, result, msgMapID);
    }

private:
    ATL::CMessageMap* m_owner;
};

} // namespace zel
