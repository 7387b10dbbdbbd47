// CScrollingWindowImpl<T>: the base of the owner-drawn views that scroll. It
// keeps a horizontal and a vertical axis in pixels, sizes the standard scroll
// bars from the client size and the content extents, turns scroll-bar and
// wheel input into positions, and tells the view how far an axis moved. Its
// map never marks a message handled, so the view and the default procedure
// still see every one.
#pragma once

#include "CWindowImpl.h"

#include <boost/function.hpp>

#include <algorithm>
#include <climits>

namespace zel {

struct CScrollAxis {
    // Scroll the client area itself when the position changes.
    bool scrollContents = false;
    bool alwaysShowBar = false;
    int position = 0;
    int lineSize = 1;
    int extent = 0;
};

typedef boost::function<void(ATL::CWindow, int)> ScrolledCallback;

template <class T>
class CScrollingWindowImpl
    : public ATL::CWindowImpl<T, ATL::CWindow,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
public:
    CScrollingWindowImpl() { UpdateWheelSettings(); }
    ~CScrollingWindowImpl() override
    {
        m_onHScrolled.clear();
        m_onVScrolled.clear();
    }

    BEGIN_MSG_MAP(CScrollingWindowImpl)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_WININICHANGE, OnSettingChange)
        MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
        MESSAGE_HANDLER(WM_VSCROLL, OnScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
    END_MSG_MAP()

    // Recomputes both bars; afterwards positions and extents hold what the system accepted.
    void UpdateScrollBars()
    {
        if (!this->IsWindow() || m_updating) return;
        m_updating = true;
        // Showing a shown bar is not free under Wine.
        if (m_hAxis.alwaysShowBar && !IsBarShown(SB_HORZ)) this->ShowScrollBar(SB_HORZ, TRUE);
        if (m_vAxis.alwaysShowBar && !IsBarShown(SB_VERT)) this->ShowScrollBar(SB_VERT, TRUE);

        // Start from the area without bars.
        RECT client = {};
        this->GetClientRect(&client);
        const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        const DWORD style = this->GetStyle();
        int width = static_cast<int>(client.right) + ((style & WS_VSCROLL) ? barWidth : 0);
        int height = static_cast<int>(client.bottom) + ((style & WS_HSCROLL) ? barHeight : 0);
        int availableWidth = std::max(0, width - m_fixedWidth);
        int availableHeight = std::max(0, height - m_fixedHeight);

        // A bar shrinks the other direction, which can call for the other bar too.
        bool horizontal = m_hAxis.alwaysShowBar || availableWidth < m_hAxis.extent;
        bool vertical = m_vAxis.alwaysShowBar || availableHeight < m_vAxis.extent;
        if (horizontal) availableHeight -= barHeight;
        if (vertical) availableWidth -= barWidth;
        if (!horizontal && availableWidth < m_hAxis.extent) availableHeight -= barHeight;
        if (!vertical && availableHeight < m_vAxis.extent) availableWidth -= barWidth;

        SetBar(SB_HORZ, m_hAxis, availableWidth);
        SetBar(SB_VERT, m_vAxis, availableHeight);
        m_updating = false;
    }

    void UpdateWheelSettings()
    {
        UINT lines = 0;
        m_wheelLines = ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) ? lines : 3;
    }

    virtual void OnHScrolled(int delta)
    {
        if (m_onHScrolled) m_onHScrolled(ATL::CWindow(this->m_hWnd), delta);
    }
    virtual void OnVScrolled(int delta)
    {
        if (m_onVScrolled) m_onVScrolled(ATL::CWindow(this->m_hWnd), delta);
    }

    // The part of the client area that does not scroll.
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    // Lines per wheel notch; WHEEL_PAGESCROLL means a page.
    unsigned int m_wheelLines = 3;
    bool m_updating = false;
    CScrollAxis m_hAxis;
    CScrollAxis m_vAxis;
    ScrolledCallback m_onHScrolled;
    ScrolledCallback m_onVScrolled;

private:
    // What a bar was last set to and what the system made of it. Setting a
    // bar redraws it, which under Wine costs more than painting the rows, so
    // a bar is set only when the request changed or the bar is no longer
    // what that request made of it.
    struct CBarState {
        HWND window = nullptr;
        UINT mask = 0;
        int max = 0;
        UINT page = 0;
        int position = 0;
        bool shown = false;
        SCROLLINFO accepted = {};
    };

    bool IsBarShown(int bar) const { return (this->GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0; }

    bool ReadBar(int bar, SCROLLINFO& info) const
    {
        info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        return this->GetScrollInfo(bar, &info) != FALSE;
    }

    static bool SameBar(const SCROLLINFO& a, const SCROLLINFO& b)
    {
        return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
    }

    void SetBar(int bar, CScrollAxis& axis, int available)
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (axis.alwaysShowBar ? SIF_DISABLENOSCROLL : 0);
        info.nMin = 0;
        info.nMax = axis.extent;
        info.nPage = available < 0 ? 1 : static_cast<UINT>(available) + 1;
        info.nPos = axis.position;
        CBarState& state = bar == SB_HORZ ? m_hBarState : m_vBarState;
        SCROLLINFO current = {};
        const bool unchanged = state.window == this->m_hWnd && state.mask == info.fMask && state.max == info.nMax &&
                               state.page == info.nPage && state.position == info.nPos &&
                               state.shown == IsBarShown(bar) && ReadBar(bar, current) &&
                               SameBar(current, state.accepted);
        if (!unchanged) {
            this->SetScrollInfo(bar, &info, TRUE);
            if (!ReadBar(bar, current)) {
                state = CBarState();
                return;
            }
            state = {this->m_hWnd, info.fMask, info.nMax, info.nPage, info.nPos, IsBarShown(bar), current};
        }
        axis.position = current.nPos;
        axis.extent = current.nMax - current.nMin;
    }

    CBarState m_hBarState;
    CBarState m_vBarState;

    int Page(int bar) const
    {
        RECT client = {};
        this->GetClientRect(&client);
        return std::max(0, static_cast<int>(bar == SB_HORZ ? client.right - m_fixedWidth : client.bottom - m_fixedHeight));
    }

    // A line size below 1 would stop line moves and divide the wheel step by zero.
    static int LineSize(const CScrollAxis& axis) { return std::max(1, axis.lineSize); }

    // Sets the new position, updates the bars and scrolls the contents; returns the movement.
    int MoveTo(int bar, CScrollAxis& axis, int position)
    {
        const int old = axis.position;
        axis.position = position;
        UpdateScrollBars();
        const int moved = axis.position - old;
        if (axis.scrollContents && moved != 0)
            this->ScrollWindowEx(bar == SB_HORZ ? -moved : 0, bar == SB_VERT ? -moved : 0, SW_INVALIDATE);
        return moved;
    }

    int TrackPosition(int bar, WPARAM wParam) const
    {
        // The 32-bit tracking position: the message carries only 16 bits.
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (this->GetScrollInfo(bar, &info)) return info.nTrackPos;
        return HIWORD(wParam);
    }

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        UpdateScrollBars();
        bHandled = FALSE;
        return 0;
    }

    LRESULT OnSettingChange(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        UpdateWheelSettings();
        bHandled = FALSE;
        return 0;
    }

    LRESULT OnScroll(UINT message, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        bHandled = FALSE;
        const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        CScrollAxis& axis = bar == SB_HORZ ? m_hAxis : m_vAxis;
        int position = axis.position;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: position -= LineSize(axis); break;
        case SB_LINEDOWN: position += LineSize(axis); break;
        case SB_PAGEUP: position -= Page(bar); break;
        case SB_PAGEDOWN: position += Page(bar); break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = INT_MAX; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: position = TrackPosition(bar, wParam); break;
        default: break;
        }
        const int moved = MoveTo(bar, axis, position);
        if (bar == SB_HORZ) OnHScrolled(moved);
        else OnVScrolled(moved);
        return 0;
    }

    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        bHandled = FALSE;
        const int line = LineSize(m_vAxis);
        const unsigned int linesPerPage = static_cast<unsigned int>(std::max(1, Page(SB_VERT) / line));
        const int step = line * static_cast<int>(std::min(linesPerPage, m_wheelLines));
        const int direction = static_cast<short>(HIWORD(wParam)) > 0 ? -1 : 1;
        OnVScrolled(MoveTo(SB_VERT, m_vAxis, m_vAxis.position + direction * step));
        return 0;
    }
};

} // namespace zel
