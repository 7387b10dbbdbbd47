/*
 * Owns the main window's views and creates them as children of one base view. It binds their
 * events, registers the main window as an OLE drop target, and places the views with
 * ComputeLayout, a pure mapping from sizes and visibility flags to rectangles. Layout does nothing
 * until Create has set the main window. SelectTab swaps the tree's root between the contents, the
 * bookmarks, the store and the trash can.
 */
#include "Editor.h"

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentRootNode.h"
#include "ListColumns.h"
#include "QuindLane.h"
#include "TextTable.h"
#include "TrashCanRootNode.h"

#include <algorithm>

namespace {

const DWORD VIEW_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

RECT MakeRect(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

void Place(HWND window, const RECT& rect)
{
    if (::IsWindow(window))
        ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER);
}

} // namespace

// Example: an 800x600 client with top 40, bottom 30, header 20, tree 200, a 24-high bar and no
// banner puts the bottom at y 570 and the bar from 546 to 570. The tree header runs from 40 to 60
// and the tree from 60 to 546 at x 2 to 200. The list spans x 200 to 798 over the same heights.
CEditorLayout ComputeLayout(const CLayoutInput& in)
{
    CEditorLayout out = {};
    const int W = in.width;
    const int H = in.height;
    int treeW = std::max(in.treeWidth, 34);
    // The upper bound wins over the lower one, so a window narrower than 52 gives a tree narrower
    // than 34.
    treeW = std::min(treeW, W - 18);

    const int avail = std::max(H - in.topHeight - in.bottomHeight, 0);
    const int barH = in.bookmarkBarShown ? std::min(avail, in.bookmarkBarHeight) : 0;

    out.top = MakeRect(0, 0, W, in.topHeight);
    // In a window too short for all parts, the bottom view is pushed below the top and the bar
    // instead of overlapping them, and it may then reach past the client area.
    const int bottomY = std::max(H - in.bottomHeight, in.topHeight + barH);
    out.bottom = MakeRect(0, bottomY, W, in.bottomHeight);
    const int Y = bottomY - barH;
    out.bookmarkBar = MakeRect(2, Y, W - 4, barH);

    const int headerB = std::min(in.topHeight + in.headerHeight, Y);
    // A hidden tree leaves a 2-pixel margin; the tree, its header and the banner then get zero
    // width.
    const int L = in.treeShown ? treeW : 2;
    out.treeHeader = MakeRect(2, in.topHeight, L - 2, headerB - in.topHeight);

    int bannerTop = Y;
    // The banner takes its preferred height above the bar, or all the space under the header when
    // less is left, which leaves the tree zero height.
    if (in.bannerPane) bannerTop = Y - headerB < in.bannerHeight ? headerB : Y - in.bannerHeight;
    out.banner = MakeRect(2, bannerTop, L - 2, Y - bannerTop);
    out.tree = MakeRect(2, headerB, L - 2, bannerTop - headerB);

    // R never falls below L, so the list widths are never negative.
    const int R = std::max(W - 2, L);
    out.listHeader = MakeRect(L, in.topHeight, R - L, headerB - in.topHeight);
    out.list = MakeRect(L, headerB, R - L, Y - headerB);
    // The browser area covers both the list header and the list.
    out.html = MakeRect(L, in.topHeight, R - L, Y - in.topHeight);
    return out;
}

CEditor::CEditor(CApplication& application)
    : m_bookmarkBarHeight(0), m_application(application), m_services(application, *this),
      m_baseView(std::make_shared<CBaseView>()), m_topView(std::make_shared<CTopView>(m_services)),
      m_bottomView(std::make_shared<CBottomView>(m_services)), m_treeView(std::make_shared<CTreeView>(m_services)),
      m_listView(std::make_shared<CListView>(m_services)), m_bookmarkBar(std::make_shared<CBookmarkBar>(m_services)),
      m_treeHeaderView(std::make_shared<CTreeHeaderView>(m_services)),
      m_listHeaderView(std::make_shared<CListHeaderView>(m_services))
{
    // The bar's item height is fixed when the bar is made.
    m_bookmarkBarHeight = m_bookmarkBar->GetMinHeight();
    m_listView->SetHeaderView(m_listHeaderView);
    m_listHeaderView->SetListView(m_listView);
    // Drag and drop and the browser control need OLE on this thread; a
    // failure shows later as a control that cannot be made.
    m_oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    BindViewEvents();
    BindFolderButtons();
    BindBannerEvents();
    BindCommandButtons();
    BindMenuEvents();
}

CEditor::~CEditor()
{
    // Drop area: a data object from another program goes before OLE does.
    if (m_dragData) m_dragData->Release();
    m_dragData = nullptr;
    if (m_oleInitialized) ::OleUninitialize();
}

bool CEditor::Create(HWND parent)
{
    // Create starts from a clean state, so it may be called again; Destroy must therefore cope
    // with nothing created yet.
    Destroy();
    RECT& rect = ATL::CWindow::rcDefault;
    bool created = m_baseView->Create(parent, rect, nullptr, VIEW_STYLE, 0) != nullptr;
    if (created) {
        HWND base = m_baseView->m_hWnd;
        // The && chain stops at the first view that fails to create, and the later ones are never
        // created.
        created = m_topView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_bottomView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_treeView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_listView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_bannerView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_bookmarkBar->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_treeHeaderView->Create(base, rect, nullptr, VIEW_STYLE, 0) &&
                  m_listHeaderView->Create(base, rect, nullptr, VIEW_STYLE, 0) && CreateHtmlView(base);
    }
    if (!created) {
        Destroy();
        // Destroying the base view also destroys any child windows already made under it.
        if (m_baseView->IsWindow()) m_baseView->DestroyWindow();
        return false;
    }
    m_pageOpened = false;
    m_mainWindow = parent;
    // Drop area: without OLE the window simply takes no drops.
    ::RegisterDragDrop(parent, this);
    Layout();
    UpdateTexts();
    m_application.SelectNode(m_treeView->GetSelectedNode());
    m_application.OnViewsCreated();
    if (m_treeView->IsWindow()) {
        ::SetFocus(m_treeView->m_hWnd);
        ::InvalidateRect(m_treeView->m_hWnd, nullptr, TRUE);
    }
    return true;
}

void CEditor::Destroy()
{
    m_application.OnViewsDestroyed();
    DestroyHtmlView();
    // Drop area: the hidden window that would have run queued drop work is gone.
    if (m_mainWindow) ::RevokeDragDrop(m_mainWindow);
    EndDrag();
    m_dropWork.clear();
    m_mainWindow = nullptr;
}

void CEditor::UpdateTexts()
{
    std::shared_ptr<CListColumns> columns = m_listHeaderView->GetColumns();
    for (int type = 0; type < COLUMN_NONE; ++type) {
        // Only column types found among the header's columns get a title, looked up in the texts
        // table by type.
        if (ListColumnPtr column = columns->Find(type)) column->title = texts[2][GetColumnTitleId(type)];
    }
    m_listHeaderView->Invalidate();
    m_topView->Invalidate();
    m_treeHeaderView->Invalidate();
    m_bottomView->UpdateToolTips();
    // Invalidate also cancels a pending delayed rename.
    m_treeView->Invalidate();
}

void CEditor::SelectTab(int tab)
{
    m_topView->m_currentTab = tab;
    if (m_topView->IsWindow()) {
        // The tab strip is painted and redrawn at once instead of waiting for a paint message.
        m_topView->Paint();
        ::RedrawWindow(m_topView->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    } else {
        m_topView->Invalidate();
    }

    TreeNodePtr root;
    switch (tab) {
    case TAB_CONTENTS: root = m_application.GetContentRoot(); break;
    case TAB_BOOKMARK: root = m_application.GetBookmarkRoot(); break;
    case TAB_STORE: root = m_application.GetQuindLane()->GetRoot(); break;
    case TAB_TRASHCAN: root = m_application.GetTrashCanRoot(); break;
    // An unknown tab repaints the tab strip but changes nothing else.
    default: return;
    }
    // The same root again leaves the tree as it is.
    if (m_treeView->GetRoot() == root) return;
    m_listView->m_skipExistenceCheck = tab == TAB_TRASHCAN;
    m_treeView->SetRoot(root);
    // The root node is shown only for the bookmarks and the trash can.
    m_treeView->SetShowRoot(tab == TAB_BOOKMARK || tab == TAB_TRASHCAN);
    // Without timed rotation, each visit of the store shows the next advert.
    if (tab == TAB_STORE && m_bannerView->GetInterval() == 0) m_bannerView->ShowNextBanner();
}

void CEditor::Layout()
{
    // Before Create has set the main window, there is nothing to place.
    if (!::IsWindow(m_mainWindow)) return;
    RECT client = {};
    ::GetClientRect(m_mainWindow, &client);

    CLayoutInput in;
    in.width = client.right - client.left;
    in.height = client.bottom - client.top;
    in.topHeight = CTopView::GetHeight();
    in.bottomHeight = m_bottomView->GetHeight();
    in.headerHeight = CListHeaderView::GetHeight();
    in.treeWidth = m_treeWidth;
    in.treeShown = m_treeShown;
    in.bookmarkBarShown = m_bookmarkBarShown;
    in.bookmarkBarHeight = m_bookmarkBarHeight;
    // The banner gets space only when it is shown and also part of the pane bits.
    in.bannerPane = m_bannerShown && (m_paneBits & PANE_BANNER);
    in.bannerHeight = m_bannerView->GetPreferredHeight();
    const CEditorLayout out = ComputeLayout(in);

    Place(m_topView->m_hWnd, out.top);
    Place(m_bottomView->m_hWnd, out.bottom);
    m_bottomView->UpdateLayout();
    Place(m_bookmarkBar->m_hWnd, out.bookmarkBar);
    m_treeHeaderView->m_buttonShown = m_treeShown;
    Place(m_treeHeaderView->m_hWnd, out.treeHeader);
    m_treeHeaderView->Invalidate();
    Place(m_bannerView->m_hWnd, out.banner);
    Place(m_treeView->m_hWnd, out.tree);
    m_listHeaderView->m_showTreeButton = !m_treeShown;
    Place(m_listHeaderView->m_hWnd, out.listHeader);
    m_listHeaderView->Invalidate();
    Place(m_listView->m_hWnd, out.list);
    // The browser view is placed only while the pane bits include it.
    if ((m_paneBits & PANE_HTML) && m_htmlView) Place(m_htmlView->m_hWnd, out.html);
    // The bottom view's buttons follow the tree width.
    m_bottomView->UpdateLayout();
}

void CEditor::SetSlimLayout(bool slim)
{
    m_slimLayout = slim;
    m_topView->SetSlimLayout(slim);
    m_bottomView->m_slim = slim;
    m_bottomView->UpdateLayout();
    m_bottomView->Invalidate();
    Layout();
}

void CEditor::SetColumnSets(const CColumnSets& sets)
{
    m_columnSets = sets;
    // The columns switch to the set for the kind of list now shown, and the list is sorted again.
    m_listHeaderView->GetColumns()->ApplyColumnSet(m_columnSets.Get(m_shownKindCode));
    m_listHeaderView->Invalidate();
    m_listView->Sort();
    m_bottomView->UpdateLayout();
}

int CEditor::GetTreeWidth() const
{
    if (m_treeView->IsWindow()) {
        RECT rect = {};
        m_treeView->GetWindowRect(&rect);
        // The 2 added back is the left margin that ComputeLayout puts before the tree, so the
        // result can be fed back as treeWidth and gives the same split.
        return rect.right - rect.left + 2;
    }
    // Before the view exists, the stored width is returned.
    return m_treeWidth;
}

int CEditor::GetBookmarkBarHeight() const
{
    if (m_bookmarkBar->IsWindow()) {
        RECT rect = {};
        m_bookmarkBar->GetWindowRect(&rect);
        return rect.bottom - rect.top;
    }
    return m_bookmarkBarHeight;
}

int CEditor::GetBookmarkBarMinHeight() const
{
    return m_bookmarkBar->GetMinHeight();
}
