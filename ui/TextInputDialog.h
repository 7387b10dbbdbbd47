// CTextInputDialog: the one-line text prompt (template 112). OK is enabled
// only while the text is not empty.
#pragma once

#include "CDialogImpl.h"

class CTextInputDialog : public ATL::CDialogImpl<CTextInputDialog> {
public:
    enum { IDD = 112 };
    enum { IDC_LABEL = 1006, IDC_TEXT = 1007 };

    CTextInputDialog(const CString& caption, const CString& label, const CString& text);

    // The confirmed text after IDOK; never empty then.
    CString GetText() const { return m_text; }

    BEGIN_MSG_MAP(CTextInputDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_TEXT, EN_CHANGE, OnTextChange)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTextChange(WORD, WORD, HWND, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    CString m_caption;
    CString m_label;
    CString m_text;
};
