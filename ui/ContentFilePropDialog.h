// CContentFilePropDialog: one sound's properties (template 114, page 121);
// its user memo and tag can be edited.
#pragma once

#include "CDialogImpl.h"
#include "ListItem.h"
#include "PageDialog.h"

class CContentFilePropDialog : public ATL::CDialogImpl<CContentFilePropDialog> {
public:
    enum { IDD = 114 };
    enum { IDC_TAB = 1008, IDC_NAME = 1009, IDC_LOCATION = 1012, IDC_SIZE_TEXT = 1014, IDC_MEMO = 1021, IDC_TAG = 1022 };

    explicit CContentFilePropDialog(const ListItemPtr& item);

    // After IDOK.
    CString GetMemo() const { return m_memo; }
    CString GetTag() const { return m_tag; }

    BEGIN_MSG_MAP(CContentFilePropDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    ALT_MSG_MAP(1)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    // The sound that is shown; it is read only to fill the page.
    ListItemPtr m_item;
    // A child dialog that is created in OnInitDialog and placed on the tab. It holds all the
    // fields, while this dialog holds only the tab and the buttons.
    CPageDialog<121, 1> m_page;
    // Set only by OnOk, so these stay empty when the dialog is cancelled.
    CString m_memo;
    CString m_tag;
};
