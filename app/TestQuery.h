// Questions a test driver in another process may ask the running program,
// answered only when the environment variable KORVID_TEST is "1". Short
// answers come back as the message's result; texts go to the driver's
// window as WM_COPYDATA (UTF-16, dwData = the question).
#pragma once

#include <windows.h>

// The name of the registered message the main frame answers: wParam the
// question, lParam the driver's window for texts.
#define KORVID_TEST_QUERY_MESSAGE L"Korvid.TestQuery"
UINT TestQueryMessage();

enum CTestQuestion : WPARAM {
    // Text: one line per list row, its visible cells separated by tabs, a
    // leading "*" on selected rows.
    QUERY_LIST_ROWS = 1,
    // Result: the last command the frame received.
    QUERY_LAST_COMMAND = 2,
    // Text: the name of the tree's selected node (empty when none).
    QUERY_SELECTED_NODE = 3,
    // Result: the top view's current tab.
    QUERY_TAB = 4,
    // Text: one line per view, "name visible left top right bottom" in the
    // frame's client coordinates.
    QUERY_VIEWS = 5,
    // Result: the window handle of the search box, the list and the tree.
    QUERY_SEARCH_BOX = 6,
    QUERY_LIST_WINDOW = 7,
    QUERY_TREE_WINDOW = 8,
    // Text: one line per shown tree row, "name<TAB>left top right bottom"
    // of its icon and label in the tree's client coordinates, so that a
    // driver can click a node by its name.
    QUERY_TREE_ROWS = 9,
    // Result: the height of the list's rows in pixels (rows start at the
    // list's top edge).
    QUERY_LIST_ROW_HEIGHT = 10,
    // Result: the window handle of the top view. Text: one line per tab,
    // "tab left top right bottom" in the top view's client coordinates.
    QUERY_TOP_WINDOW = 11,
    QUERY_TABS = 12,
    // Text: one line per bookmark bar item in bar order, "name<TAB>left top
    // right bottom" of its cell in the bar's client coordinates. Result of
    // the second: the bar's window handle.
    QUERY_BOOKMARK_BAR_ITEMS = 13,
    QUERY_BOOKMARK_BAR_WINDOW = 14,
    // Text: the items of the shown context menu, one line each, "ID<tab>text"
    // with "<tab>grey" when greyed and "<tab>hilite" when highlighted, "-" for
    // a rule; empty when none is shown.
    QUERY_POPUP_MENU = 20,
};

// The answer, or 0 when test questions are not answered in this run.
LRESULT AnswerTestQuery(HWND frame, WPARAM question, HWND driver);
