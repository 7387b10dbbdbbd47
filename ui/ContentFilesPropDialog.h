// CContentFilesPropDialog: the properties of several sounds (template 114,
// page 122). The user memo and tag are edited for all of them at once; a
// value that differs among the sounds starts empty and tinted until the user
// changes it, and only a changed field is applied by the opener.
#pragma once

#include "CDialogImpl.h"
#include "ListItem.h"
#include "PageDialog.h"

class CContentFilesPropDialog : public ATL::CDialogImpl<CContentFilesPropDialog> {
public:
    enum { IDD = 114 };
    enum { IDC_TAB = 1008, IDC_MEMO = 1009, IDC_TAG = 1021, IDC_COUNT = 1023, IDC_LOCATION = 1012, IDC_SIZE_TEXT = 1014 };
    static const COLORREF MIXED_COLOR = 0x00FFFFD0;

    explicit CContentFilesPropDialog(const ListItemVector& items);
    ~CContentFilesPropDialog();
    CContentFilesPropDialog(const CContentFilesPropDialog&) = delete;
    CContentFilesPropDialog& operator=(const CContentFilesPropDialog&) = delete;

    // After IDOK.
    CString GetMemo() const { return m_memo; }
    CString GetTag() const { return m_tag; }
    bool IsMemoChanged() const { return m_memoChanged; }
    bool IsTagChanged() const { return m_tagChanged; }

    BEGIN_MSG_MAP(CContentFilesPropDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_CTLCOLOREDIT, OnColorEdit)
        COMMAND_ID_HANDLER(IDC_MEMO, OnFieldCommand)
        COMMAND_ID_HANDLER(IDC_TAG, OnFieldCommand)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnColorEdit(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFieldCommand(WORD, WORD id, HWND, BOOL&);

    ListItemVector m_items;
    CPageDialog<122, 1> m_page;
    CString m_initialMemo;
    CString m_initialTag;
    bool m_memoMixed = false;
    bool m_tagMixed = false;
    bool m_ready = false;
    bool m_memoChanged = false;
    bool m_tagChanged = false;
    HBRUSH m_mixedBrush;
    CString m_memo;
    CString m_tag;
};
