// CListView: the owner-drawn list of sounds right of the folder tree. One
// row per item, one cell per visible column of its header's columns; rows
// alternate colours, selected rows get a warm gradient, a pale time bar as
// long as the sound lies behind unselected rows, the waveform column shows
// the cached waveform, and files that are gone are drawn in grey. It keeps
// the selection, answers mouse and keys, resizes the folder pane from its
// first 5 pixels, drags its sounds out as an OLE drop source and edits
// cells in place.
#pragma once

#include "BitmapDC.h"
#include "CContainedWindow.h"
#include "FileExistenceChecker.h"
#include "IViewServices.h"
#include "Image.h"
#include "ListColumns.h"
#include "ListItem.h"
#include "ScrollingWindowImpl.h"
#include "ViewEvent.h"

#include <oleidl.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CListHeaderView;

// The serial of the item most recently marked selected in the list, -1 at
// start; the core selects that item again when it refills the list.
extern int LastSelectedSerial;

// A colour between two: each of red, green and blue goes from `from` to `to`
// by the ratio (0..1) in steps of 1/256; the fourth byte is 0.
COLORREF BlendColor(double ratio, COLORREF from, COLORREF to);

class CListView : public zel::CScrollingWindowImpl<CListView>, public IDropSource {
    typedef zel::CScrollingWindowImpl<CListView> Base;

public:
    enum CSelectMethod { SELECT_BY_MOUSE = 0, SELECT_BY_KEYBOARD = 1, SELECT_BY_PROGRAM = 2 };
    enum MouseMode { MODE_NONE = 0, MODE_SELECT = 1, MODE_SPLITTER = 2, MODE_CONTEXT = 3 };

    // One row drawn by the last paint.
    struct CPaintedRow {
        int x;      // minus the horizontal position
        int top;
        int width;  // the client width
        int height; // the row height
        int index;  // may lie beyond the last item
        bool focused;
    };

    explicit CListView(IViewServices& services);
    ~CListView() override;
    CListView(const CListView&) = delete;
    CListView& operator=(const CListView&) = delete;

    void SetHeaderView(std::shared_ptr<CListHeaderView> header) { m_header = std::move(header); }
    std::shared_ptr<CListHeaderView> GetHeaderView() const { return m_header; }

    // Shows the items: the selection is dropped (focus on the last item that
    // was selected), the sort event sorts them, and the list repaints.
    void SetItems(const ListItemVector& items);
    // The same, taking the items over instead of copying them.
    void SetItems(ListItemVector&& items);
    const ListItemVector& GetItems() const { return m_items; }
    ListItemPtr GetItem(int index) const;
    void Sort();
    ListItemPtr FindItem(int serial) const;

    void Invalidate();
    void Redraw();
    void Paint();
    void PaintRow(const CPaintedRow& row);
    // Repaints at once the painted rows that show the file.
    void RedrawItemsOfPath(const CString& path);
    const std::vector<CPaintedRow>& GetPaintedRows() const { return m_paintedRows; }
    int GetRowHeight() const { return m_rowHeight; }

    // Selection.
    void SelectItems(const ListItemVector& items);
    void SelectAll();
    void ClearSelection();
    void SelectRange(const ListItemPtr& item);
    ListItemVector GetSelectedItems() const;
    ListItemPtr GetFirstSelectedItem() const;
    ListItemPtr GetFocusItem() const { return m_focusItem; }
    ListItemPtr GetAnchorItem() const { return m_anchorItem; }
    ListItemPtr ItemAt(int y) const;
    void EnsureVisible(const ListItemPtr& item, const ListColumnPtr& column = ListColumnPtr());
    void OnKeyDown(UINT key);

    // In-place editing.
    void BeginEdit(const ListItemPtr& item, const ListColumnPtr& column);
    void EndEdit();
    void CancelEdit();
    void FitEditToText();
    bool IsEditing() const { return m_editedItem && m_edit.IsWindow(); }
    HWND GetEditWindow() const { return m_edit.m_hWnd; }

    // IDropSource; the interface lives exactly as long as the list.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

    void OnHScrolled(int delta) override;
    void OnVScrolled(int delta) override;

    // Set by the core: draw time bars; skip the existence check (trash can shown).
    bool m_showTimeBar = true;
    bool m_skipExistenceCheck = false;
    // Written by the program's drop target on every drag-over.
    int m_dropEffect = 0;
    // True while the list's own drag runs.
    bool m_dragging = false;

    KORVID_VIEW_EVENT(OnItemDblClick, void(ListItemPtr))
    KORVID_VIEW_EVENT(OnSort, void(ListItemVector*))
    KORVID_VIEW_EVENT(OnContextMenu, void(ListItemPtr, POINT))
    KORVID_VIEW_EVENT(OnSelChanged, void(CSelectMethod))
    KORVID_VIEW_EVENT(OnBeginDrag, void(IDataObject**))
    KORVID_VIEW_EVENT(OnQueryCanEdit, void(ListItemPtr, ListColumnPtr, bool&))
    KORVID_VIEW_EVENT(OnBeginEdit, void())
    KORVID_VIEW_EVENT(OnEndEdit, void())
    KORVID_VIEW_EVENT(OnEdit, void(ListItemPtr, ListColumnPtr, CString))

    BEGIN_MSG_MAP(CListView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_SETFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnFocusChange)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDownMessage)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        CHAIN_MSG_MAP(Base)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnEditGetDlgCode)
        MESSAGE_HANDLER(WM_KEYDOWN, OnEditKeyDown)
    END_MSG_MAP()

private:
    // Timer 1 starts the delayed edit; timer 3 collects the existence answers.
    static constexpr UINT_PTR EDIT_TIMER = 1;
    static constexpr UINT_PTR EXISTENCE_TIMER = 3;

    int FirstRow() const;
    // The top of the row of the item index as the paint draws it: rows are
    // drawn in whole steps from the first row in view, at 0.
    int RowTop(int index) const;
    int IndexOf(const ListItemPtr& item) const;
    // Left edge and width of a visible column; false when it is not visible.
    bool ColumnSpan(const ListColumnPtr& column, int& left, int& width) const;
    void UpdateExtents();
    // What SetItems does once the items are in place.
    void ShowNewItems();
    // Paint without ending the waveform requests.
    void PaintView();
    void PaintTextCell(HDC dc, const CListItem& item, const CListColumn& column, const RECT& cell, bool missing);
    void PaintWaveCell(HDC dc, const CListItem& item, const RECT& cell, COLORREF colour);
    bool IsMissing(const CListItem& item);
    void Select(const ListItemPtr& item);
    void StartDrag();
    SIZE MeasureEditText(const CString& text);
    void StopEditTimer();
    // Commits a running edit; true when one was running.
    bool EndEditIfRunning();

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFocusChange(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTARROWS; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDownMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTALLKEYS; }
    LRESULT OnEditKeyDown(UINT, WPARAM, LPARAM, BOOL&);

    IViewServices& m_services;
    std::shared_ptr<CListHeaderView> m_header;
    ListItemVector m_items;
    int m_rowHeight = 18;
    ListItemPtr m_focusItem;
    ListItemPtr m_anchorItem;
    zel::CImage m_waveImage;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    HFONT m_font;
    bool m_dirty = true;
    std::vector<CPaintedRow> m_paintedRows;
    // Files whose waveform the last paint asked for.
    std::set<CString> m_wantedWaveforms;
    CFileExistenceChecker m_checker;
    std::map<CString, bool> m_existence;

    // The press.
    int m_mouseMode = MODE_NONE;
    UINT m_pressMessage = 0;
    POINT m_pressPoint = {0, 0};
    int m_startTreeWidth = 0;
    WPARAM m_pressKeys = 0;
    ListItemPtr m_clickedItem;
    bool m_wasSelected = false;
    ListColumnPtr m_clickedColumn;
    bool m_editOnRelease = false;

    // The in-place edit.
    CContainedWindow m_edit;
    ListItemPtr m_editedItem;
    ListColumnPtr m_editedColumn;
    ListItemPtr m_pendingItem;
    ListColumnPtr m_pendingColumn;
    ListColumnPtr m_lastColumn;
};
