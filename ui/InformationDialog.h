// CInformationDialogImpl<T>: the frame of a dialog that only shows
// information. OK, Enter and the close box end it, always with 0; Escape
// does not (it arrives as IDCANCEL, which such a dialog has no button for).
#pragma once

#include "CDialogImpl.h"

template <class T>
class CInformationDialogImpl : public ATL::CDialogImpl<T> {
public:
    INT_PTR DoModal(HWND owner)
    {
        ATL::CDialogImpl<T>::DoModal(owner);
        return 0;
    }

    BEGIN_MSG_MAP(CInformationDialogImpl)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnEscape)
    END_MSG_MAP()

private:
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        if ((wParam & 0xFFF0) != SC_CLOSE) {
            bHandled = FALSE;
            return 0;
        }
        this->EndDialog(0);
        return 0;
    }
    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        this->EndDialog(0);
        return 0;
    }
    LRESULT OnEscape(WORD, WORD, HWND, BOOL&) { return 0; }
};
