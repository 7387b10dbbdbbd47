/*
 * Answers a test driver's questions about the running window through the message that
 * TestQueryMessage registers. AnswerTestQuery checks once per process that KORVID_TEST is "1" and
 * that an application exists. It then either returns a number or window handle directly, or builds
 * a text from the editor's views and sends it to the driver's window with SendText. The text
 * builders only read state; the popup menu reader finds menus of the calling thread only.
 */
#include "TestQuery.h"

#include "Application.h"
#include "Editor.h"
#include "ListColumns.h"

#include <cstdlib>
#include <cwchar>

namespace {

bool Answering()
{
    // Read once per process on first use; changing the variable later has no effect.
    static const bool answering = [] {
        const char* value = std::getenv("KORVID_TEST");
        return value && std::strcmp(value, "1") == 0;
    }();
    return answering;
}

LRESULT SendText(HWND frame, WPARAM question, HWND driver, const CString& text)
{
    COPYDATASTRUCT data = {};
    data.dwData = question;
    // The size counts the terminating zero, so the driver gets a complete UTF-16 string.
    // SendMessageW waits for the driver, so pointing at the text's own buffer is enough for the
    // copy.
    data.cbData = static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.GetString());
    return ::SendMessageW(driver, WM_COPYDATA, reinterpret_cast<WPARAM>(frame), reinterpret_cast<LPARAM>(&data));
}

CString ListRows(CEditor& editor)
{
    // Cells follow the header's column order and skip hidden columns; a selected row with visible
    // name and length columns gives "*name<TAB>length".
    std::shared_ptr<CListColumns> columns = editor.GetListHeaderView()->GetColumns();
    CString rows;
    for (const ListItemPtr& item : editor.GetListView()->GetItems()) {
        CString row = item->selected ? L"*" : L"";
        bool first = true;
        for (const ListColumnPtr& column : columns->columns) {
            if (!column->visible) continue;
            if (!first) row += L'\t';
            row += item->GetColumnText(column->type);
            first = false;
        }
        rows += row + L"\n";
    }
    return rows;
}

CString ViewLine(const wchar_t* name, HWND view, HWND frame)
{
    // Screen coordinates from GetWindowRect are mapped into the frame's client area; the RECT's
    // two corners are the two points mapped.
    RECT rect = {};
    ::GetWindowRect(view, &rect);
    ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
    wchar_t line[160] = {};
    std::swprintf(line, 160, L"%ls %d %ld %ld %ld %ld\n", name, ::IsWindowVisible(view) ? 1 : 0, rect.left, rect.top,
                  rect.right, rect.bottom);
    return line;
}

CString Views(CEditor& editor, HWND frame)
{
    // The html view may not exist; its line then still appears, with visible 0.
    return ViewLine(L"base", editor.GetBaseView()->m_hWnd, frame) +
           ViewLine(L"top", editor.GetTopView()->m_hWnd, frame) +
           ViewLine(L"bottom", editor.GetBottomView()->m_hWnd, frame) +
           ViewLine(L"tree", editor.GetTreeView()->m_hWnd, frame) +
           ViewLine(L"list", editor.GetListView()->m_hWnd, frame) +
           ViewLine(L"bookmarkbar", editor.GetBookmarkBar()->m_hWnd, frame) +
           ViewLine(L"treeheader", editor.GetTreeHeaderView()->m_hWnd, frame) +
           ViewLine(L"listheader", editor.GetListHeaderView()->m_hWnd, frame) +
           ViewLine(L"banner", editor.GetBannerView()->m_hWnd, frame) +
           ViewLine(L"html", editor.GetHtmlView() ? editor.GetHtmlView()->m_hWnd : nullptr, frame);
}

// "name<TAB>left top right bottom" and a line break.
CString PlacedName(const CString& name, const RECT& rect)
{
    wchar_t place[80] = {};
    std::swprintf(place, 80, L"\t%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return name + place;
}

CString TreeRows(CTreeView& tree)
{
    TreeNodeVector nodes;
    tree.GetVisibleNodes(nodes);
    CString rows;
    for (const TreeNodePtr& node : nodes) rows += PlacedName(node->GetName(), tree.GetNodeRect(node));
    return rows;
}

CString BarItems(const CBookmarkBar& bar)
{
    const BookmarkNodeVector items = bar.GetItems();
    CString rows;
    for (size_t position = 0; position < items.size(); ++position)
        rows += PlacedName(items[position]->GetName(), bar.GetItemRect(static_cast<int>(position)));
    return rows;
}

CString Tabs(const CTopView& top)
{
    CString lines;
    // Walks every tab value from TAB_CONTENTS through TAB_TRASHCAN inclusive, one line each.
    for (int tab = TAB_CONTENTS; tab <= TAB_TRASHCAN; ++tab) {
        const RECT rect = top.GetTabRect(tab);
        wchar_t line[80] = {};
        std::swprintf(line, 80, L"%d %ld %ld %ld %ld\n", tab, rect.left, rect.top, rect.right, rect.bottom);
        lines += line;
    }
    return lines;
}

BOOL CALLBACK FindShownMenu(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    // #32768 is the window class of menus; the first visible one stores its handle and ends the
    // enumeration by returning FALSE.
    if (std::wcscmp(name, L"#32768") != 0 || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The popup menu this thread shows now: its menu is readable only in this process.
CString PopupMenuItems()
{
    HWND window = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&window));
    // MN_GETHMENU asks the menu window for its menu; with no shown menu the count stays 0 and the
    // text is empty.
    HMENU menu = window ? reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)) : nullptr;
    CString lines;
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int position = 0; position < count; ++position) {
        const UINT state = ::GetMenuState(menu, position, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            lines += L"-\n";
            continue;
        }
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
        CString line;
        // GetMenuItemID gives -1 for an item that opens a submenu, printed here as its unsigned
        // value.
        line.Format(L"%u\t%ls%ls%ls\n", ::GetMenuItemID(menu, position), text, (state & MF_GRAYED) ? L"\tgrey" : L"",
                    (state & MF_HILITE) ? L"\thilite" : L"");
        lines += line;
    }
    return lines;
}

} // namespace

UINT TestQueryMessage()
{
    // Registered once; every process registering the same name gets the same value, so driver and
    // program agree on it.
    static const UINT message = ::RegisterWindowMessageW(KORVID_TEST_QUERY_MESSAGE);
    return message;
}

LRESULT AnswerTestQuery(HWND frame, WPARAM question, HWND driver)
{
    // 0 is also the answer when queries are off, when no application exists and for unknown
    // questions.
    if (!Answering() || !HasApplication()) return 0;
    CApplication& app = GetApplication();
    CEditor& editor = *app.GetEditor();
    switch (question) {
    // Text answers return whatever the driver's WM_COPYDATA handler returns.
    case QUERY_LIST_ROWS: return SendText(frame, question, driver, ListRows(editor));
    case QUERY_LAST_COMMAND: return app.GetMainForm().m_lastCommand;
    case QUERY_SELECTED_NODE: {
        TreeNodePtr node = app.GetSelectedNode();
        return SendText(frame, question, driver, node ? node->GetName() : CString());
    }
    case QUERY_TAB: return editor.GetTopView()->m_currentTab;
    case QUERY_VIEWS: return SendText(frame, question, driver, Views(editor, frame));
    case QUERY_SEARCH_BOX: return reinterpret_cast<LRESULT>(editor.GetTopView()->GetSearchEdit().m_hWnd);
    case QUERY_LIST_WINDOW: return reinterpret_cast<LRESULT>(editor.GetListView()->m_hWnd);
    case QUERY_TREE_WINDOW: return reinterpret_cast<LRESULT>(editor.GetTreeView()->m_hWnd);
    case QUERY_TREE_ROWS: return SendText(frame, question, driver, TreeRows(*editor.GetTreeView()));
    case QUERY_LIST_ROW_HEIGHT: return editor.GetListView()->GetRowHeight();
    case QUERY_TOP_WINDOW: return reinterpret_cast<LRESULT>(editor.GetTopView()->m_hWnd);
    case QUERY_TABS: return SendText(frame, question, driver, Tabs(*editor.GetTopView()));
    case QUERY_BOOKMARK_BAR_ITEMS: return SendText(frame, question, driver, BarItems(*editor.GetBookmarkBar()));
    case QUERY_BOOKMARK_BAR_WINDOW: return reinterpret_cast<LRESULT>(editor.GetBookmarkBar()->m_hWnd);
    case QUERY_POPUP_MENU: return SendText(frame, question, driver, PopupMenuItems());
    default: return 0;
    }
}
