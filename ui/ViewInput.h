// Mouse and in-place edit chores that the list, the tree and their header
// strips share: the splitter zone, the drag distance, the delay of a slow
// second click, and where an edit box goes.
#pragma once

#include <windows.h>
#include <windowsx.h>

#include <cstdlib>

// Pixels at the folder pane's edge that resize the pane while it is shown.
constexpr int SPLITTER_ZONE = 5;
// A press that moves this far in x or y starts a drag.
constexpr int DRAG_DISTANCE = 12;
// A second slow click on the selection starts an edit this long after the release.
constexpr UINT DELAYED_EDIT_MS = 400;
// An edit box is at least this wide, and the text gets this much room.
constexpr int MIN_EDIT_BOX_WIDTH = 28;
constexpr int EDIT_BOX_PADDING = 8;

inline POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

inline bool IsLeftButton(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK; }

inline bool MovedForDrag(POINT from, POINT to, int distance = DRAG_DISTANCE)
{
    return std::abs(to.x - from.x) >= distance || std::abs(to.y - from.y) >= distance;
}

// Keeps an edit box of the width inside a client area clientWidth wide: a
// box wider than the area takes the area's width, one past the right edge
// moves left, one past the left edge moves right. Returns how far the box
// moved left, which the view adds to its horizontal position so that the
// edited text moves with the box.
inline int FitEditBox(int& left, int& width, int clientWidth)
{
    if (width > clientWidth - 1) width = clientWidth;
    const int wanted = left;
    if (left + width > clientWidth - 1) left = clientWidth - width;
    if (left < 0) left = 0;
    return wanted - left;
}

class IStripServices;
class IViewServices;

// The splitter press: remembers the cursor's screen position and the pane's width.
void StartTreePaneDrag(const IViewServices& services, POINT& pressScreen, int& startWidth);
// A move while the splitter is held: the pane's width follows the cursor
// (unclamped; the layout clamps) and the views are laid out again.
void DragTreePane(IViewServices& services, POINT pressScreen, int startWidth);
// A move while a grip of the bookmark bar is held: the bar's stored height
// grows by how far the cursor rose since the press, never below minHeight,
// and the views are laid out again.
void DragBookmarkBarGrip(IStripServices& services, POINT pressScreen, int startHeight, int minHeight);
// The cursor over a view whose last 5 pixels are the splitter: the sizing
// arrows there while the folder pane is shown, else the arrow.
void SetRightSplitterCursor(HWND view, const IViewServices& services);
// A press at the client x of a view whose last 5 pixels (of the window's
// width, border included) are the splitter while the folder pane is shown.
bool InRightSplitter(HWND view, const IViewServices& services, int clientX);
// The cursor in the window's client coordinates; false when it lies outside
// the client area (a hover has ended).
bool CursorInClient(HWND window, POINT& cursor);
