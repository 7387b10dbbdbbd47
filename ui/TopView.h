// CTopView: the bar across the top of the main window: the store logo, the
// four tabs that choose the folder pane's tree, the level meters, the
// search box with its history list, and the layout button.
#pragma once

#include "BitmapDC.h"
#include "CContainedWindow.h"
#include "CWindowImpl.h"
#include "IStripServices.h"
#include "Image.h"
#include "PopupListBox.h"
#include "ToolButton.h"
#include "ViewEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

enum CTabType { TAB_NONE = 0, TAB_CONTENTS = 1, TAB_BOOKMARK = 2, TAB_STORE = 3, TAB_TRASHCAN = 4 };

class CTopView : public CWindowImpl<CTopView> {
public:
    enum MouseMode { MODE_NONE = 0, MODE_LOGO = 1, MODE_RIGHT_PRESS = 2 };
    using ImagePtr = std::shared_ptr<zel::CImage>;

    explicit CTopView(IStripServices& services);
    ~CTopView() override;
    CTopView(const CTopView&) = delete;
    CTopView& operator=(const CTopView&) = delete;

    static int GetHeight();
    void SetSlimLayout(bool slim);
    bool IsSlim() const { return m_slim; }
    void UpdateLayout();
    void SetSearchHistory(const std::vector<CString>& history);
    // The list shows the history words that start with the text (all for an empty text).
    void FilterHistory(const CString& text);
    void ShowHistory();
    void HideHistory();
    void DrawLevelMeters();
    RECT GetTabRect(int tab) const;

    void Invalidate();
    void Redraw();
    void Paint();

    // Columns 0..a-1 and b..width-1 of the image, as a new 24-bit image.
    static ImagePtr CutSkinImage(const zel::CImage& image, int a, int b);
    // The tab strip 282 pixels narrower, cut once per source image and kept.
    ImagePtr GetSlimTabImage(unsigned int index);
    // The skin index of the tab strip for the current and hot tab.
    int TabStripImage() const;

    CPopupListBox& GetHistoryList() { return m_history; }
    CContainedWindow& GetSearchEdit() { return m_edit; }
    std::shared_ptr<CToolButton> GetSearchButton() const { return m_searchButton; }
    std::shared_ptr<CToolButton> GetLayoutButton() const { return m_layoutButton; }

    int m_currentTab = TAB_NONE;
    int m_hotTab = 0;
    int m_mouseMode = MODE_NONE;
    // Opens the store's home page; tests replace it.
    std::function<void(const CString&)> m_openPage;

    KORVID_VIEW_EVENT(OnTabClick, void(CTabType))
    KORVID_VIEW_EVENT(OnSearch, void(CString))
    KORVID_VIEW_EVENT(OnToggleLayout, void())
    KORVID_VIEW_EVENT(OnContextMenu, void(POINT))

    BEGIN_MSG_MAP(CTopView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_SETFOCUS, OnEditSetFocus)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnEditKillFocus)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnEditMouseActivate)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnEditGetDlgCode)
        MESSAGE_HANDLER(WM_KEYDOWN, OnEditKeyDown)
        MESSAGE_HANDLER(WM_CHAR, OnEditChar)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnEditButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnEditButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnEditOtherButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnEditOtherButtonDown)
        MESSAGE_HANDLER(WM_XBUTTONDOWN, OnEditOtherButtonDown)
        MESSAGE_HANDLER(WM_XBUTTONDBLCLK, OnEditOtherButtonDown)
    END_MSG_MAP()

private:
    // The fourth tab's image and the search box frame, cut in the slim layout.
    ImagePtr FourthTabImage(int variant) const;
    ImagePtr SearchBoxImage() const;
    RECT LogoRect() const;
    int TabAt(POINT point) const;
    CString EditText() const;
    void SetEditText(const CString& text);
    void OnSearchTextChanged();
    void OnHistorySelect();

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditSetFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditKillFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditMouseActivate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTALLKEYS; }
    LRESULT OnEditKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditChar(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEditOtherButtonDown(UINT, WPARAM, LPARAM, BOOL&);

    IStripServices& m_services;
    std::shared_ptr<CToolButton> m_searchButton;
    CContainedWindow m_edit;
    HFONT m_editFont;
    int m_editHeight = 12;
    CPopupListBox m_history;
    std::shared_ptr<CToolButton> m_layoutButton;
    bool m_slim = false;
    bool m_suppressRefilter = false;
    bool m_activationClick = false;
    int m_labelHeight = 0;
    std::map<unsigned int, ImagePtr> m_slimImages;
    std::vector<CString> m_searchHistory;
    CString m_textAtFocus;
    std::shared_ptr<zel::CBitmapDC> m_bitmap;
    bool m_dirty = true;
    HFONT m_labelFont;
};
