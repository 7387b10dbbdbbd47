// The main frame in process: menu texts, size limits of the two layouts,
// the layout toggle with its remembered placements, the edit accelerators.
#include "AppFixture.h"
#include "CStringPrint.h"
#include "ContentRootNode.h"
#include "CWindowImpl.h"
#include "ListColumns.h"

#include <gtest/gtest.h>

namespace {

// With byPosition the item is a top-level index (0 = first menu); otherwise it is a command id.
// The zeroed buffer leaves an empty string when the item is missing, and text is cut at 127
// characters.
CString MenuText(HMENU menu, UINT item, bool byPosition)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, item, text, 128, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    return text;
}

// The rectangle stays all zeros if GetWindowRect fails.
RECT WindowRect(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

} // namespace

using MainFormTest = AppFixture;

TEST_F(MainFormTest, MenuTextsFollowTheLanguage)
{
    HMENU menu = ::GetMenu(app.GetMainForm().m_hWnd);
    ASSERT_TRUE(menu);
    // The assertions below address items by command id and by top-level positions 0, 1 and 2.
    ASSERT_EQ(3u, app.GetMainForm().GetPopupMenus().size());
    // The resource's Japanese texts until the texts are applied.
    EXPECT_EQ(CString(L"サウンドフォルダの追加"), MenuText(menu, 40001, false));

    // UpdateNames rewrites both kinds of item: command items such as 40001 and the top-level
    // entries by position.
    app.UpdateNames();
    EXPECT_EQ(CString(L"Add Sound Folder"), MenuText(menu, 40001, false));
    EXPECT_EQ(CString(L"Stay On Top"), MenuText(menu, 40013, false));
    EXPECT_EQ(CString(L"About KORVID"), MenuText(menu, 40020, false));
    EXPECT_EQ(CString(L"&File"), MenuText(menu, 0, true));
    EXPECT_EQ(CString(L"&Help"), MenuText(menu, 2, true));

    // After switching the global table, a second UpdateNames renames the menu again, and also the
    // content root.
    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    app.UpdateNames();
    EXPECT_EQ(CString(L"終了"), MenuText(menu, 40021, false));
    EXPECT_EQ(CString(L"設定(&S)"), MenuText(menu, 1, true));
    EXPECT_EQ(CString(L"MYコンテンツ"), app.GetContentRoot()->GetName());
}

TEST_F(MainFormTest, WidthLimitsOfTheTwoLayouts)
{
    CMainForm& frame = app.GetMainForm();
    MINMAXINFO info = {};
    // In the standard layout only the minimum width is checked.
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CMainForm::STANDARD_MIN_WIDTH, info.ptMinTrackSize.x);

    // The expected slim width is SLIM_CLIENT_WIDTH grown to a window width by the frame's own
    // styles, with a menu bar (TRUE).
    editor().SetSlimLayout(true);
    RECT slim = {0, 0, CMainForm::SLIM_CLIENT_WIDTH, 0};
    ::AdjustWindowRectEx(&slim, static_cast<DWORD>(frame.GetWindowLongPtrW(GWL_STYLE)), TRUE,
                         static_cast<DWORD>(frame.GetWindowLongPtrW(GWL_EXSTYLE)));
    info = MINMAXINFO{};
    // A known height is seeded so the test can show the handler leaves the vertical limits
    // untouched.
    info.ptMaxTrackSize.y = 1234;
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Minimum, maximum tracking and maximised width are all the same, so the slim window cannot be
    // resized sideways.
    EXPECT_EQ(slim.right - slim.left, info.ptMinTrackSize.x);
    EXPECT_EQ(slim.right - slim.left, info.ptMaxTrackSize.x);
    EXPECT_EQ(slim.right - slim.left, info.ptMaxSize.x);
    // The height is not limited.
    EXPECT_EQ(1234, info.ptMaxTrackSize.y);
}

TEST_F(MainFormTest, ToggleLayoutRemembersEachLayoutsPlacement)
{
    CMainForm& frame = app.GetMainForm();
    // A known 1000 x 700 at (100, 50) lets the saved standard geometry and the restored size be
    // checked exactly.
    frame.SetWindowPos(nullptr, 100, 50, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    frame.ShowWindow(SW_SHOWNOACTIVATE);

    // The first switch to the slim layout: fixed width, no tree, no maximise box.
    app.ToggleLayout();
    EXPECT_TRUE(app.IsSlimLayout());
    EXPECT_FALSE(editor().m_treeShown);
    EXPECT_EQ(0, frame.GetWindowLongPtrW(GWL_STYLE) & WS_MAXIMIZEBOX);
    MINMAXINFO limits = {};
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The slim window keeps its left edge at 100 and takes the fixed slim width.
    RECT slim = WindowRect(frame.m_hWnd);
    EXPECT_EQ(limits.ptMinTrackSize.x, slim.right - slim.left);
    EXPECT_EQ(100, slim.left);
    // The standard placement is saved on the way into the slim layout, with its width of 1000.
    ASSERT_TRUE(app.GetStandardGeometry());
    EXPECT_EQ(1000, app.GetStandardGeometry()->rect.right - app.GetStandardGeometry()->rect.left);

    // Back: the standard size at the window's current position, the tree shown again.
    frame.SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    // The move to (40, 30) shows that returning uses the current position but the remembered
    // standard size.
    app.ToggleLayout();
    EXPECT_FALSE(app.IsSlimLayout());
    EXPECT_TRUE(editor().m_treeShown);
    EXPECT_NE(0, frame.GetWindowLongPtrW(GWL_STYLE) & WS_MAXIMIZEBOX);
    RECT standard = WindowRect(frame.m_hWnd);
    EXPECT_EQ(40, standard.left);
    EXPECT_EQ(1000, standard.right - standard.left);
    EXPECT_EQ(700, standard.bottom - standard.top);
    // Leaving the slim layout saves its geometry too, including the hidden tree.
    ASSERT_TRUE(app.GetSlimGeometry());
    EXPECT_FALSE(app.GetSlimGeometry()->treeShown);
}

TEST_F(MainFormTest, EditAcceleratorsTakeTheFirstVisibleCandidateColumn)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(L"C:\\Sounds\\kick.wav");
    std::shared_ptr<CListView> list = editor().GetListView();
    std::shared_ptr<CListColumns> columns = editor().GetListHeaderView()->GetColumns();
    app.GetMainForm().ShowWindow(SW_SHOW);
    list->SetItems({item});
    list->SelectItems({item});
    // All three genre columns are hidden, so ID_EDIT_GENRE has no visible candidate.
    for (int type : {COLUMN_GENRE, COLUMN_SAMPLE_GENRE, COLUMN_MUSIC_GENRE}) columns->Find(type)->visible = false;

    // Without a visible candidate nothing happens.
    ::SetFocus(list->m_hWnd);
    app.GetMainForm().SendMessage(WM_COMMAND, ID_EDIT_GENRE, 0);
    EXPECT_FALSE(list->IsEditing());

    // Only the music genre is visible: G edits it.
    columns->Find(COLUMN_MUSIC_GENRE)->visible = true;
    ::SetFocus(list->m_hWnd);
    app.GetMainForm().SendMessage(WM_COMMAND, ID_EDIT_GENRE, 0);
    EXPECT_TRUE(list->IsEditing());
    // Cancelled so the next check starts from a list that is not editing.
    list->CancelEdit();

    // Without the focus in the list the accelerator does nothing.
    ::SetFocus(editor().GetTreeView()->m_hWnd);
    app.GetMainForm().SendMessage(WM_COMMAND, ID_EDIT_GENRE, 0);
    EXPECT_FALSE(list->IsEditing());

    // The candidates are listed in order of preference; the key has no music variant.
    EXPECT_EQ((std::vector<int>{COLUMN_TEMPO, COLUMN_SAMPLE_TEMPO, COLUMN_MUSIC_TEMPO}),
              EditColumnCandidates(ID_EDIT_TEMPO));
    EXPECT_EQ((std::vector<int>{COLUMN_KEY, COLUMN_SAMPLE_KEY}), EditColumnCandidates(ID_EDIT_KEY));
}

namespace {

// A shown, top-most window at a screen rectangle that counts the wheel messages it receives.
class CWheelTarget : public CWindowImpl<CWheelTarget> {
public:
    // Handles only WM_MOUSEWHEEL; wheels counts how many arrived.
    BEGIN_MSG_MAP(CWheelTarget)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnWheel)
    END_MSG_MAP()

    HWND CreateAt(RECT rect)
    {
        // Topmost so it is the window under the cursor above the main frame; no-activate so
        // creating it takes no focus.
        return Create(nullptr, rect, L"wheel", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    }

    int wheels = 0;

private:
    LRESULT OnWheel(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++wheels;
        return 0;
    }
};

// events[0] signals that the window exists; setting events[1] ends the loop. Messages are pumped
// every 5 ms so the window stays responsive. It is destroyed on this thread, which owns it.
DWORD WINAPI OtherThreadWindow(void* parameter)
{
    auto* events = static_cast<HANDLE*>(parameter);
    CWheelTarget target;
    target.CreateAt(RECT{200, 200, 400, 400});
    SetEvent(events[0]);
    MSG message;
    // The zero timeout only polls the stop event.
    while (WaitForSingleObject(events[1], 0) == WAIT_TIMEOUT) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
    target.DestroyWindow();
    return 0;
}

} // namespace

TEST_F(MainFormTest, TheWheelGoesToTheWindowUnderTheMouseOfThisThreadOnly)
{
    CWheelTarget mine;
    // The cursor is moved to the window's centre. The assertion confirms the window really is
    // under it, since another topmost window there would void the test.
    ASSERT_TRUE(mine.CreateAt(RECT{200, 200, 400, 400}));
    ::SetCursorPos(300, 300);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ASSERT_EQ(mine.m_hWnd, ::WindowFromPoint(cursor));

    // The message is addressed to the list view but carries the point (300, 300). Returning true
    // means the frame redirected it to the window under the point, counted once by mine.
    MSG wheel = {editor().GetListView()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(300, 300)};
    EXPECT_TRUE(app.GetMainForm().PreTranslateMessage(&wheel));
    EXPECT_EQ(1, mine.wheels);
    // Hidden so that the other thread's window at the same rectangle becomes the one under the
    // cursor.
    mine.ShowWindow(SW_HIDE);

    // Another thread's window under the mouse: the message is left alone.
    HANDLE events[2] = {::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = ::CreateThread(nullptr, 0, OtherThreadWindow, events, 0, nullptr);
    // Both events are manual-reset; the wait gives the thread up to 10 s to create its window.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(events[0], 10000));
    HWND other = ::WindowFromPoint(cursor);
    EXPECT_NE(::GetCurrentThreadId(), ::GetWindowThreadProcessId(other, nullptr));
    // False leaves the message for normal dispatch, because the window under the cursor belongs to
    // another thread.
    EXPECT_FALSE(app.GetMainForm().PreTranslateMessage(&wheel));
    ::SetEvent(events[1]);
    ::WaitForSingleObject(thread, 10000);
    for (HANDLE handle : {thread, events[0], events[1]}) ::CloseHandle(handle);
    mine.DestroyWindow();
}
