// CBookmarkFolderPropDialog: a bookmark folder's properties (template 114,
// page 115): its name and whether the bookmark bar shows it can be edited.
#pragma once

#include "BookmarkNode.h"
#include "CDialogImpl.h"
#include "PageDialog.h"

#include <memory>

class CBookmarkFolderPropDialog : public ATL::CDialogImpl<CBookmarkFolderPropDialog> {
public:
    enum { IDD = 114 };
    // IDC_TAB is a control of the dialog itself; the others are looked up on the page.
    enum { IDC_TAB = 1008, IDC_NAME = 1009, IDC_COUNT = 1012, IDC_SIZE_TEXT = 1014, IDC_TIME = 1016, IDC_ON_BAR = 1017 };

    explicit CBookmarkFolderPropDialog(const std::shared_ptr<CBookmarkNode>& folder);

    // After IDOK.
    CString GetName() const { return m_name; }
    // Like GetName, meaningful only after IDOK; otherwise it stays false.
    bool IsShownOnBar() const { return m_shownOnBar; }

    BEGIN_MSG_MAP(CBookmarkFolderPropDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    ALT_MSG_MAP(1)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    // The folder is read when the dialog opens and is never changed by it.
    std::shared_ptr<CBookmarkNode> m_folder;
    // The page is created inside the tab control when the dialog initializes.
    CPageDialog<115, 1> m_page;
    CString m_name;
    bool m_shownOnBar = false;
};
