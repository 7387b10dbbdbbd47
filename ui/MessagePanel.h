// CMessagePanel: a modeless please-wait panel (template 117) that the caller
// shows around long work on the user-interface thread. Its window lives from
// Show to the panel's destruction.
#pragma once

#include "CDialogImpl.h"

class CMessagePanel : public ATL::CDialogImpl<CMessagePanel> {
public:
    enum { IDD = 117 };
    enum { IDC_TEXT = 1006 };

    explicit CMessagePanel(const CString& text, const CString& caption = CString());
    ~CMessagePanel();
    CMessagePanel(const CMessagePanel&) = delete;
    CMessagePanel& operator=(const CMessagePanel&) = delete;

    // Painted before it returns, so the caller may go on working at once.
    void Show(HWND owner);

    BEGIN_MSG_MAP(CMessagePanel)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);

    CString m_text;
    CString m_caption;
};
