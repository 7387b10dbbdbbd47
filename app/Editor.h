// CEditor: everything inside the main window's client area. It owns the
// views, creates their windows, lays them out, switches the folder tree
// between the four roots of the top view's tabs, refreshes their texts after
// a language change and keeps the list's column sets.
#pragma once

#include "BannerView.h"
#include "BaseView.h"
#include "BookmarkBar.h"
#include "BottomView.h"
#include "ColumnSets.h"
#include "HtmlView.h"
#include "ListHeaderView.h"
#include "ListView.h"
#include "TopView.h"
#include "TreeHeaderView.h"
#include "TreeView.h"
#include "ViewServices.h"

#include <ole2.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CApplication;

// Where Layout puts each view, in the main window's client coordinates.
struct CEditorLayout {
    RECT top, bottom, bookmarkBar, treeHeader, banner, tree, listHeader, list, html;
};

// The layout arithmetic: a client area W x H, the views' heights and the
// editor's pane state give every view's rectangle.
struct CLayoutInput {
    int width = 0, height = 0;
    int topHeight = 0, bottomHeight = 0, headerHeight = 0;
    int treeWidth = 0;
    bool treeShown = true;
    bool bookmarkBarShown = true;
    int bookmarkBarHeight = 0;
    // Banner shown by the user and pane bit 2 set; its preferred height.
    bool bannerPane = false;
    int bannerHeight = 0;
};
CEditorLayout ComputeLayout(const CLayoutInput& input);

// The drop target of the whole main window (drop area below).
class CEditor : public IDropTarget {
public:
    // Pane bits: the html view covers the list; the banner may be shown.
    static constexpr int PANE_HTML = 1;
    static constexpr int PANE_BANNER = 2;
    static constexpr int DEFAULT_TREE_WIDTH = 290;

    explicit CEditor(CApplication& application);
    ~CEditor();
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    // Creates every view's window under parent; false (and nothing left) on failure.
    bool Create(HWND parent);
    // Safe when nothing was created.
    void Destroy();
    bool IsCreated() const { return m_mainWindow != nullptr; }

    void UpdateTexts();
    void SelectTab(int tab);
    void Layout();
    void SetSlimLayout(bool slim);
    bool IsSlimLayout() const { return m_slimLayout; }
    void SetColumnSets(const CColumnSets& sets);
    CColumnSets GetColumnSets() const { return m_columnSets; }
    int GetTreeWidth() const;
    int GetBookmarkBarHeight() const;
    // The least height a resize leaves the bookmark bar.
    int GetBookmarkBarMinHeight() const;

    std::shared_ptr<CBaseView> GetBaseView() const { return m_baseView; }
    std::shared_ptr<CTopView> GetTopView() const { return m_topView; }
    std::shared_ptr<CBottomView> GetBottomView() const { return m_bottomView; }
    std::shared_ptr<CTreeView> GetTreeView() const { return m_treeView; }
    std::shared_ptr<CListView> GetListView() const { return m_listView; }
    std::shared_ptr<CBookmarkBar> GetBookmarkBar() const { return m_bookmarkBar; }
    std::shared_ptr<CTreeHeaderView> GetTreeHeaderView() const { return m_treeHeaderView; }
    std::shared_ptr<CListHeaderView> GetListHeaderView() const { return m_listHeaderView; }
    HWND GetMainWindow() const { return m_mainWindow; }
    IStripServices& GetServices() { return m_services; }

    // The folder pane, the bars and the kind of folder shown; read and
    // written by the settings and the view-event handlers.
    CString m_shownKindCode;
    int m_treeWidth = DEFAULT_TREE_WIDTH;
    int m_bookmarkBarHeight; // the bar's item height + 12 at first
    int m_paneBits = 0;
    bool m_treeShown = true;
    bool m_bookmarkBarShown = true;
    bool m_bannerShown = true;
    bool m_pageOpened = false;
    // The tree's selected node and the first selected item at the list's last selection change.
    std::weak_ptr<CTreeNode> m_lastSelectedFolder;
    std::weak_ptr<CListItem> m_lastSelectedItem;
    TreeNodePtr GetLastSelectedFolder() const { return m_lastSelectedFolder.lock(); }
    ListItemPtr GetLastSelectedItem() const { return m_lastSelectedItem.lock(); }

    // ---- View events (search/playback area) ----
    // Binds every view event to its handler; run once by the constructor.
    void BindViewEvents();
    void OnTabChanged(CTabType tab);
    void OnSearch(const CString& text);
    // Fills the list for the node (none: the search results) or opens a store page.
    void OnTreeSelChanged(const TreeNodePtr& node);
    void OnQueryItemCount(const TreeNodePtr& node, CItemCountType type, int& count, bool& hasCount);
    void OnTreeDragOver(const TreeNodePtr& dragged, POINT point);
    // Arrow cursor, no drop highlight.
    void EndTreeDrag();
    // Ascending, descending, unsorted.
    void OnColumnClick(const ListColumnPtr& column);
    void OnListSelChanged(CListView::CSelectMethod method);
    void OnListBeginDrag(IDataObject** data);
    // Shows or hides the waveform column in all four column sets alike.
    void OnWaveColumnToggle();
    // The node each of these tabs had selected when the user last left it.
    std::weak_ptr<CTreeNode> m_contentsMemory;
    std::weak_ptr<CTreeNode> m_bookmarkMemory;
    // The embedded browser's navigation; a page of the store's server only.
    std::function<void(const CString& url)> m_openPage;

    // ---- Folder buttons (content area) ----
    // Binds the bottom view's add, new and delete folder buttons; run once by the constructor.
    void BindFolderButtons();
    void OnAddSoundFolderClick();
    void OnNewFolderClick();
    void OnDeleteFolderClick();

    // ---- Property, bookmark, delete and columns buttons (commands area) ----
    // Binds those bottom view buttons; run once by the constructor.
    void BindCommandButtons();
    void OnFolderPropertyClick();
    // The selected sounds into the bookmark chooser; nothing without a selection.
    void OnBookmarkClick();
    void OnFilePropertyClick();
    // The selected sounds into the trash from a content folder, out of a
    // bookmark folder; elsewhere, or without a selection, nothing.
    void OnDeleteFilesClick();
    void OnColumnsClick();

    // ---- Context menus, folder drops and bar items (context-menu area) ----
    // Binds the views' context-menu events, the tree's drop and the bookmark
    // bar's click and move; run once by the constructor.
    void BindMenuEvents();
    // Where a folder dragged in the tree would land (point in the tree's
    // client coordinates): a folder of the same kind, the bookmark bar, or nowhere.
    struct CFolderDrop {
        TreeNodePtr target;
        bool onBar = false;
    };
    CFolderDrop FindFolderDrop(const TreeNodePtr& dragged, POINT point) const;
    void OnTreeDrop(const TreeNodePtr& dragged, POINT point);
    void OnListContextMenu(const ListItemPtr& item, POINT point);
    void OnBookmarkBarContextMenu(const BookmarkNodePtr& folder, POINT point);
    void OnBookmarkBarItemClick(const BookmarkNodePtr& folder);

    // ---- Drop target (drop area) ----
    // Registered for the main window by Create, revoked by Destroy. Not
    // reference counted: the application's shared pointer owns the editor.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    // Always answers no effect, so the drag's source changes nothing itself.
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    // The oldest drop's work; the hidden window runs it once OLE's drag loop
    // has returned, since the commands may show modal dialogs.
    void RunDropWork();
    // The usable paths of the last drag from another program, in its order.
    const std::vector<CString>& GetDroppedPaths() const { return m_droppedPaths; }

    // ---- Banner and store pages (html area) ----
    std::shared_ptr<CBannerView> GetBannerView() const { return m_bannerView; }
    // Empty before Create, after Destroy and while the browser is missing.
    std::shared_ptr<CHtmlView> GetHtmlView() const { return m_htmlView; }
    CComPtr<IWebBrowser2> GetWebBrowser() const { return m_webBrowser; }
    // Binds the banner's events; run once by the constructor.
    void BindBannerEvents();
    void OnBannersLoaded();
    void OnBannerChanged();
    void OnBannerClick();
    void OnBannerClose();
    // The control the html view hosts; tests name one that cannot be made.
    CString m_browserControl = CHtmlView::BROWSER_CONTROL;

private:
    // The hidden html view under the base view and its browser, which then
    // opens the store's pages; false when either cannot be had.
    bool CreateHtmlView(HWND base);
    void DestroyHtmlView();
    // The store's root or one of its links: the banner may be shown with it.
    bool IsStoreNode(const TreeNodePtr& node) const;
    std::shared_ptr<CBannerView> m_bannerView = std::make_shared<CBannerView>();
    std::shared_ptr<CHtmlView> m_htmlView;
    CComPtr<IWebBrowser2> m_webBrowser;

private:
    CApplication& m_application;
    HWND m_mainWindow = nullptr;
    // Before the views: they keep a reference to it.
    CViewServices m_services;
    std::shared_ptr<CBaseView> m_baseView;
    std::shared_ptr<CTopView> m_topView;
    std::shared_ptr<CBottomView> m_bottomView;
    std::shared_ptr<CTreeView> m_treeView;
    std::shared_ptr<CListView> m_listView;
    std::shared_ptr<CBookmarkBar> m_bookmarkBar;
    std::shared_ptr<CTreeHeaderView> m_treeHeaderView;
    std::shared_ptr<CListHeaderView> m_listHeaderView;
    CColumnSets m_columnSets;
    // Search/playback area: the selection the list had before it was refilled.
    void RestoreListSelection(const TreeNodePtr& node);
    bool m_slimLayout = false;
    bool m_oleInitialized = false;

    // ---- Drop target (drop area) ----
    // Reads the paths of a drag from another program and what they hold.
    void CollectDroppedPaths(IDataObject* data);
    // The effect for the point (screen), with the drop highlights shown.
    DWORD DecideDrop(POINT point, DWORD offered);
    // Queues the command the drop at point (screen) starts.
    void StartDropWork(POINT point, DWORD offered);
    void PostDropWork(std::function<void()> work);
    // The kept data object released, the highlights and the list's cursor reset.
    void EndDrag();
    IDataObject* m_dragData = nullptr;
    std::vector<CString> m_droppedPaths;
    bool m_dragHasFolders = false;
    bool m_dragHasSounds = false;
    std::deque<std::function<void()>> m_dropWork;
};
