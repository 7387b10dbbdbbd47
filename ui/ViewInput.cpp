/*
 * Shared mouse helpers for the views. A splitter drag records the screen cursor and the pane width
 * at the press, then on each move sets the width from the cursor's travel and lays the views out
 * again. For example, a press at x 300 with width 200 followed by the cursor at 340 gives 240.
 */
#include "ViewInput.h"

#include "IStripServices.h"

#include <algorithm>

void StartTreePaneDrag(const IViewServices& services, POINT& pressScreen, int& startWidth)
{
    ::GetCursorPos(&pressScreen);
    startWidth = services.GetTreeWidth();
}

void DragTreePane(IViewServices& services, POINT pressScreen, int startWidth)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    services.SetTreeWidth(startWidth + (cursor.x - pressScreen.x));
    services.Layout();
}

void DragBookmarkBarGrip(IStripServices& services, POINT pressScreen, int startHeight, int minHeight)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The bar grows as the cursor rises: with a press at y 500, start height 100 and the cursor at
    // 470, the height becomes 130.
    services.SetBookmarkBarHeight(std::max(startHeight + static_cast<int>(pressScreen.y - cursor.y), minHeight));
    services.Layout();
}

void SetRightSplitterCursor(HWND view, const IViewServices& services)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    RECT window = {};
    ::GetWindowRect(view, &window);
    const bool splitter = services.IsTreePaneShown() && cursor.x >= window.right - SPLITTER_ZONE;
    ::SetCursor(::LoadCursorW(nullptr, splitter ? IDC_SIZEWE : IDC_ARROW));
}

bool InRightSplitter(HWND view, const IViewServices& services, int clientX)
{
    RECT window = {};
    ::GetWindowRect(view, &window);
    // The zone is taken from the window's width, not the client width.
    return services.IsTreePaneShown() && clientX >= (window.right - window.left) - SPLITTER_ZONE;
}

bool CursorInClient(HWND window, POINT& cursor)
{
    ::GetCursorPos(&cursor);
    ::ScreenToClient(window, &cursor);
    RECT client = {};
    ::GetClientRect(window, &client);
    return ::PtInRect(&client, cursor) != FALSE;
}
