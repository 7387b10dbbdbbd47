// CContentFolderPropDialog: a library folder's properties (template 113,
// page 120), read only: location, the number and total size of the sounds
// in it and below it, and its last change. It ends with 0.
#pragma once

#include "ContentNode.h"
#include "IViewServices.h"
#include "InformationDialog.h"
#include "PageDialog.h"

#include <memory>

class CContentFolderPropDialog : public CInformationDialogImpl<CContentFolderPropDialog> {
public:
    enum { IDD = 113 };
    enum { IDC_TAB = 1008, IDC_NAME = 1009, IDC_LOCATION = 1012, IDC_COUNT = 1014, IDC_SIZE_TEXT = 1016, IDC_TIME = 1020 };

    CContentFolderPropDialog(IViewServices& services, const std::shared_ptr<CContentNode>& folder);

    BEGIN_MSG_MAP(CContentFolderPropDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CHAIN_MSG_MAP(CInformationDialogImpl<CContentFolderPropDialog>)
    ALT_MSG_MAP(1)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);

    IViewServices& m_services;
    std::shared_ptr<CContentNode> m_folder;
    CPageDialog<120, 1> m_page;
};
