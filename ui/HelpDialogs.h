// The two help dialogs of the Help menu: one page on a tab control without
// tab items, a Close button (the Cancel id, so Escape closes too). Both end with 0.
#pragma once

#include "CDialogImpl.h"
#include "DialogFrame.h"
#include "PageDialog.h"

#include <utility>
#include <vector>

template <class T, int TPage>
class CHelpDialogImpl : public ATL::CDialogImpl<T> {
public:
    enum { IDC_TAB = 1008 };

    CHelpDialogImpl() : m_page(this) { DialogFrame::RegisterControls(); }

    INT_PTR DoModal(HWND owner)
    {
        ATL::CDialogImpl<T>::DoModal(owner);
        return 0;
    }

    BEGIN_MSG_MAP(CHelpDialogImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDCANCEL, OnClose)
    ALT_MSG_MAP(1)
    END_MSG_MAP()

protected:
    // Control id and its (category, id) text; control 0 is the caption.
    typedef std::vector<std::pair<int, std::pair<int, int>>> TextList;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(WORD, WORD, HWND, BOOL&)
    {
        this->EndDialog(0);
        return 0;
    }

    CPageDialog<TPage, 1> m_page;
    HWND m_tab = nullptr;
};

class CShortcutHelpDialog : public CHelpDialogImpl<CShortcutHelpDialog, 152> {
public:
    enum { IDD = 151 };
    enum { ROWS = 15, IDC_ACTION = 1039, IDC_KEY = 1054 };
    static TextList Texts();
};

class CSearchHelpDialog : public CHelpDialogImpl<CSearchHelpDialog, 154> {
public:
    enum { IDD = 153 };
    enum { IDC_HELP_TEXT = 1070 };
    static TextList Texts();
};
