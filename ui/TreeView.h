// CTreeView: the owner-drawn folder tree left of the sound list. One root
// and its descendants as rows of 20 pixels, indented 16 pixels per level,
// each with an expand/collapse glyph, a skin icon (or a bookmark folder's
// own icon file) and the name, optionally followed by a sound count. It
// keeps one selected node, marks the drop target of a drag, renames a node
// in place, drags nodes for the core to place, and resizes the folder pane
// from its last 5 pixels.
#pragma once

#include "BitmapDC.h"
#include "CContainedWindow.h"
#include "CThemeImpl.h"
#include "IViewServices.h"
#include "IconFileCache.h"
#include "ScrollingWindowImpl.h"
#include "TreeNode.h"
#include "ViewEvent.h"

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

// Which sounds a folder's count takes in: those directly in it, or those of
// its whole subtree.
enum CItemCountType { ITEM_COUNT_DIRECT = 0, ITEM_COUNT_ALL = 1 };

class CTreeView : public zel::CScrollingWindowImpl<CTreeView>, public WTL::CThemeImpl<CTreeView> {
    typedef zel::CScrollingWindowImpl<CTreeView> Base;
    typedef WTL::CThemeImpl<CTreeView> Theme;

public:
    enum MouseMode {
        MODE_NONE = 0,
        MODE_PRESS = 1,
        MODE_RENAME_PRESS = 2, // a press on the selected node's name: a rename may follow the release
        MODE_DRAG = 3,
        MODE_SPLITTER = 4,
        MODE_CONTEXT = 5,
    };

    static constexpr int ROW_HEIGHT = 20;
    static constexpr int INDENT = 16;
    static constexpr int TOP_MARGIN = 4;

    explicit CTreeView(IViewServices& services);
    ~CTreeView() override;
    CTreeView(const CTreeView&) = delete;
    CTreeView& operator=(const CTreeView&) = delete;

    // Commits a running rename, shows the node and selects it.
    void SetRoot(const TreeNodePtr& root);
    TreeNodePtr GetRoot() const { return m_root; }
    void SetShowRoot(bool show);
    bool GetShowRoot() const { return m_showRoot; }
    void SetDropHighlight(const TreeNodePtr& node);
    TreeNodePtr GetDropHighlight() const { return m_dropHighlight; }
    void SetShowItemCount(bool show);
    bool GetShowItemCount() const { return m_showItemCount; }
    void SetItemCountType(CItemCountType type);
    CItemCountType GetItemCountType() const { return m_itemCountType; }

    // Marks the node (or none) as the only selected one and raises
    // OnSelChanged, also when it was selected already. Needs a root.
    void SelectNode(const TreeNodePtr& node);
    TreeNodePtr GetSelectedNode() const { return FindSelectedNode(m_root); }
    // The first selected node in pre-order, hidden and collapsed ones included.
    static TreeNodePtr FindSelectedNode(const TreeNodePtr& root);
    // Expands the node's ancestors and scrolls its row into view.
    void EnsureVisible(const TreeNodePtr& node);

    // The rows: the root's subtree with show root, else its children's;
    // an invisible node hides its subtree, a collapsed one its children.
    void GetVisibleNodes(TreeNodeVector& nodes) const;
    // The node whose row holds the client y (the top margin belongs to the
    // first row), with its row and label rectangles when asked for.
    TreeNodePtr HitTest(int y, RECT* row = nullptr, RECT* label = nullptr);
    // From the icon's left edge to the name's end, the row's full height;
    // all zero for a node that is not a row.
    RECT GetNodeRect(const TreeNodePtr& node);
    // The name's extent; all zero for a node that is not a row.
    RECT GetLabelRect(const TreeNodePtr& node);

    void Invalidate();
    void Redraw();
    void Paint();

    // Renaming in place.
    void BeginRename(const TreeNodePtr& node);
    void EndRename();
    void CancelRename();
    void FitEditToText();
    bool IsRenaming() const { return m_renameNode != nullptr; }
    TreeNodePtr GetRenameNode() const { return m_renameNode; }
    HWND GetEditWindow() const { return m_edit.m_hWnd; }

    void SelectPrevNode() { SelectNeighbour(-1); }
    void SelectNextNode() { SelectNeighbour(1); }
    void OnKeyDown(UINT key);
    int GetMouseMode() const { return m_mouseMode; }

    void OnHScrolled(int delta) override;
    void OnVScrolled(int delta) override;

    KORVID_VIEW_EVENT(OnSelChanged, void(TreeNodePtr))
    KORVID_VIEW_EVENT(OnBeginRename, void())
    KORVID_VIEW_EVENT(OnEndRename, void())
    KORVID_VIEW_EVENT(OnRename, void(TreeNodePtr, CString))
    KORVID_VIEW_EVENT(OnQueryItemCount, void(TreeNodePtr, CItemCountType, int&, bool&))
    KORVID_VIEW_EVENT(OnQueryCanDrag, void(TreeNodePtr, bool&))
    KORVID_VIEW_EVENT(OnDragOver, void(TreeNodePtr, POINT))
    KORVID_VIEW_EVENT(OnDrop, void(TreeNodePtr, POINT))
    KORVID_VIEW_EVENT(OnDragCancel, void(TreeNodePtr, POINT))
    KORVID_VIEW_EVENT(OnContextMenu, void(TreeNodePtr, POINT))

    BEGIN_MSG_MAP(CTreeView)
        CHAIN_MSG_MAP(Theme)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_NCLBUTTONDOWN, OnNcButtonDown)
        MESSAGE_HANDLER(WM_NCLBUTTONDBLCLK, OnNcButtonDown)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDownMessage)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        CHAIN_MSG_MAP(Base)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_KEYDOWN, OnEditKeyDown)
    END_MSG_MAP()

private:
    // Timer 1 starts the delayed rename.
    static constexpr UINT_PTR RENAME_TIMER = 1;

    struct CRow {
        int index = -1;
        int x = 0;          // the icon's left edge
        int top = 0;
        int iconWidth = 0;  // 0 without an icon
        SIZE name = {0, 0}; // the name's extent
    };

    // The display list, built again only when the root, the show-root
    // setting or any tree changed (CTreeNode::ChangeCount): a key or a paint
    // then costs the rows in view, not the whole tree. Building it clears
    // the content width, which UpdateExtents measures again.
    const std::vector<CTreeNode*>& Rows() const;
    // The node's index in the display list, -1 when it is not a row.
    int FindRowIndex(const TreeNodePtr& node) const;
    // Row geometry of a node, false when it is not a row.
    bool FindRow(const TreeNodePtr& node, CRow& row);
    CRow MakeRow(const CTreeNode& node, int index);
    static int Level(const CTreeNode& node) { return node.level + node.GetIndentOffset(); }
    static int IconWidth(const CTreeNode& node);
    // The name's extent in the tree's font, measured once per distinct name.
    SIZE NameSize(const CString& name);
    void UpdateExtents(const std::vector<CTreeNode*>& rows);
    void EnsureBuffer(int width, int height);
    void PaintRow(HDC dc, const TreeNodePtr& node, const CRow& row, int rightEdge, bool focused);
    void PaintIcon(HDC dc, const CTreeNode& node, int x, int top);
    void StartRenameTimer();
    // Stops timer 1 when it runs: Wine takes a trip to its server for every
    // KillTimer, and every paint and selection would stop it.
    void StopRenameTimer();
    // Moves only the vertical bar's thumb: every bar set again costs Wine a
    // repaint of the bar.
    void SetVerticalBarPosition();
    // Commits a running rename; true when one was running.
    bool EndRenameIfRunning();
    void StartSplitter();
    // Selects the row step rows from the selection when it can be selected.
    void SelectNeighbour(int step);

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnFocusChange(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTALLKEYS; }
    LRESULT OnNcButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDownMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditKeyDown(UINT, WPARAM, LPARAM, BOOL&);

    IViewServices& m_services;
    TreeNodePtr m_root;
    TreeNodePtr m_dropHighlight;
    bool m_showRoot = true;
    bool m_showItemCount = false;
    CItemCountType m_itemCountType = ITEM_COUNT_DIRECT;

    CContainedWindow m_edit;
    TreeNodePtr m_renameNode;
    // The edit window while it is being destroyed: the EN_KILLFOCUS its
    // destruction sends must not close it a second time.
    HWND m_closingEdit = nullptr;
    TreeNodePtr m_committingNode;
    CString m_committingText;

    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_font;
    HGDIOBJ m_previousFont = nullptr;
    // Plain pointers: the rows never keep a node alive, and a node leaves a
    // tree only through a change that makes the rows be built again.
    mutable std::vector<CTreeNode*> m_rows;
    mutable bool m_rowsValid = false;
    mutable unsigned long m_rowsChangeCount = 0;
    // 0 until measured for the current rows.
    mutable int m_contentWidth = 0;
    // What the scroll bars were last given: setting them is slow under Wine,
    // so a paint that changes none of it leaves them alone.
    SIZE m_barsExtent = {0, 0};
    SIZE m_barsClient = {0, 0};
    struct CNameHash {
        size_t operator()(const CString& name) const
        {
            return std::hash<std::wstring_view>()(std::wstring_view(name.GetString(), name.GetLength()));
        }
    };
    std::unordered_map<CString, SIZE, CNameHash> m_nameSizes;

    bool m_renameTimerRunning = false;
    int m_mouseMode = MODE_NONE;
    POINT m_pressPoint = {0, 0};
    TreeNodePtr m_pressedNode;
    int m_startTreeWidth = 0;

    // Bookmark folders' own icons at 16 x 16.
    CIconFileCache m_icons;
};
