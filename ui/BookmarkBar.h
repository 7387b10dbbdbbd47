// CBookmarkBar: the strip between the sound list and the player strip that
// shows the bookmark folders put on the bar as large icons with their names,
// in a grid of equal cells that wraps into rows and scrolls vertically. A
// click opens a folder, dragging an item reorders the bar, a right click asks
// for a context menu, and the top edge is a grip that changes the bar's
// height. The core marks drop targets of outside drags on it.
#pragma once

#include "BitmapDC.h"
#include "BookmarkBarItems.h"
#include "ComPtr.h"
#include "IStripServices.h"
#include "IconFileCache.h"
#include "ScrollingWindowImpl.h"
#include "ViewEvent.h"

#include <commctrl.h>
#include <commoncontrols.h>

#include <memory>

using BookmarkNodePtr = std::shared_ptr<CBookmarkNode>;

class CBookmarkBar : public zel::CScrollingWindowImpl<CBookmarkBar> {
    typedef zel::CScrollingWindowImpl<CBookmarkBar> Base;

public:
    enum MouseMode { MODE_NONE = 0, MODE_PRESS = 1, MODE_DRAG = 2, MODE_RIGHT_PRESS = 5, MODE_RESIZE = 6 };

    // A press that moves this far in x or y drags the item.
    static const int DRAG_DISTANCE = 8;
    // The rows at the top of a shown bar that resize it.
    static const int GRIP_ROWS = 6;
    static const UINT_PTR AUTO_SCROLL_TIMER = 1;
    static const UINT AUTO_SCROLL_MS = 60;

    explicit CBookmarkBar(IStripServices& services);
    ~CBookmarkBar() override;
    CBookmarkBar(const CBookmarkBar&) = delete;
    CBookmarkBar& operator=(const CBookmarkBar&) = delete;

    void SetRootNode(const std::shared_ptr<CBookmarkRootNode>& root);
    // Marks the item (or none) as the target of an outside drag.
    void SetDropHighlight(const BookmarkNodePtr& node);
    BookmarkNodePtr GetDropHighlight() const { return m_dropHighlight.lock(); }

    // The bar items in bar order; none without a root.
    BookmarkNodeVector GetItems() const;
    // The item under the client point, or none.
    BookmarkNodePtr HitTest(POINT point) const;
    // The client area in which HitTest finds the item at that bar position.
    RECT GetItemRect(int position) const;
    // The columns of the grid for count items; contentHeight gets the height
    // the rows need when they do not all fit, else 0.
    int GetColumnCount(int count, int* contentHeight = nullptr) const;
    // The insertion cell under the client point while dragging; false when
    // it is no possible target.
    bool GetInsertPosition(POINT point, int& column, int& row) const;

    int GetItemWidth() const { return m_itemWidth; }
    int GetItemHeight() const { return m_itemHeight; }
    int GetTextHeight() const { return m_textHeight; }
    // The lowest the bar may become: one item and the margins.
    int GetMinHeight() const { return m_itemHeight + 12; }
    int GetMouseMode() const { return m_mouseMode; }
    // The shell's image list for drawing and the folder icon's index in it.
    HIMAGELIST GetImageList()
    {
        LoadShellImageList();
        return m_imageListHandle;
    }
    int GetFolderIcon()
    {
        LoadShellImageList();
        return m_folderIcon;
    }
    const CIconFileCache& GetIconCache() const { return m_icons; }

    void Invalidate();
    void Redraw();
    void Paint();

    void OnHScrolled(int delta) override;
    void OnVScrolled(int delta) override;

    KORVID_VIEW_EVENT(OnItemClick, void(BookmarkNodePtr))
    KORVID_VIEW_EVENT(OnItemMove, void(BookmarkNodePtr, int))
    KORVID_VIEW_EVENT(OnContextMenu, void(BookmarkNodePtr, POINT))

    BEGIN_MSG_MAP(CBookmarkBar)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

private:
    // Once, when an icon is first wanted: the shell takes long to make its
    // list, and the bar shows no item before the library is loaded.
    void LoadShellImageList();
    void UpdateBars();
    void PaintItem(HDC dc, const BookmarkNodePtr& item, int x, int y, bool focused);
    void PaintInsertionMark(HDC dc, const RECT& client) const;
    void AutoScroll();
    void EndMode();

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);

    IStripServices& m_services;
    std::shared_ptr<CBookmarkRootNode> m_root;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_textHeight = 0;
    std::weak_ptr<CBookmarkNode> m_dropHighlight;
    CComPtr<IImageList> m_imageList;
    HIMAGELIST m_imageListHandle = nullptr;
    int m_folderIcon = -1;
    bool m_shellImagesLoaded = false;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_font;
    // What the scroll bars were last given: setting them is slow under Wine,
    // so a paint that changes none of it leaves them alone.
    int m_barsExtent = 0;
    SIZE m_barsClient = {0, 0};

    int m_mouseMode = MODE_NONE;
    // Client point of the last press; the screen point when resizing.
    POINT m_pressPoint = {0, 0};
    int m_barHeightAtPress = 0;
    std::weak_ptr<CBookmarkNode> m_pressedItem;
    int m_dropColumn = 0;
    int m_dropRow = 0;
    bool m_dropValid = false;
    // Folders' own icons at 32 x 32.
    CIconFileCache m_icons;
};
