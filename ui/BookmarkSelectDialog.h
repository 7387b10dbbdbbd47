// CBookmarkSelectDialog: picks the bookmark folder that selected sounds go
// into (template 109). The folders show in a folder tree of the dialog's own
// (a mirror of the bookmark tree); New Folder and renaming in place go
// through the application core. The last folder chosen is preselected at the
// next opening, for the whole run.
#pragma once

#include "BookmarkNode.h"
#include "BrowseBookNode.h"
#include "CDialogImpl.h"
#include "IBookmarkFolderServices.h"
#include "IViewServices.h"
#include "TreeView.h"

#include <memory>

class CBookmarkSelectDialog : public ATL::CDialogImpl<CBookmarkSelectDialog> {
public:
    enum { IDD = 109 };
    enum { IDC_NEW_FOLDER = 1005 };
    // The tree's inset from the client area's left, top and right edges, and
    // the band below it that the buttons take.
    enum { TREE_MARGIN = 10, BUTTON_BAND = 48 };

    CBookmarkSelectDialog(IViewServices& services, IBookmarkFolderServices& folders,
                          const std::shared_ptr<CBookmarkRootNode>& root);

    // The chosen folder, after DoModal returned IDOK.
    std::shared_ptr<CBookmarkNode> GetSelectedFolder() const { return m_selected; }
    CTreeView& GetTreeView() { return m_tree; }

    BEGIN_MSG_MAP(CBookmarkSelectDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        COMMAND_ID_HANDLER(IDC_NEW_FOLDER, OnNewFolder)
    END_MSG_MAP()

private:
    // The core's view services as the dialog's tree sees them: the same,
    // but without a folder pane, so that the tree's right edge never resizes
    // the main window's pane.
    class CTreeServices : public IViewServices {
    public:
        explicit CTreeServices(IViewServices& services) : m_services(services) {}
        CWaveformFactory& GetWaveformFactory() override { return m_services.GetWaveformFactory(); }
        CWaveformList& GetWaveformList() override { return m_services.GetWaveformList(); }
        int GetWaveformDrawType() const override { return m_services.GetWaveformDrawType(); }
        bool IsTreePaneShown() const override { return false; }
        int GetTreeWidth() const override { return m_services.GetTreeWidth(); }
        void SetTreeWidth(int) override {}
        void Layout() override {}
        const FolderItemMap& GetFolderItems() const override { return m_services.GetFolderItems(); }

    private:
        IViewServices& m_services;
    };

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnNewFolder(WORD, WORD, HWND, BOOL&);
    void OnRename(const TreeNodePtr& node, const CString& name);

    // Mirrors the folder's sub-folders under mirror, noting the remembered folder's mirror.
    void MirrorChildren(const std::shared_ptr<CBookmarkNode>& folder, const TreeNodePtr& mirror, TreeNodePtr& preselect);
    bool IsRemembered(const std::shared_ptr<CBookmarkNode>& folder) const;

    CTreeServices m_treeServices;
    IBookmarkFolderServices& m_folders;
    std::shared_ptr<CBookmarkRootNode> m_root;
    CTreeView m_tree;
    std::shared_ptr<CBookmarkNode> m_selected;
};
