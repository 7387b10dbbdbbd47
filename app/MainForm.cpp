/*
 * Gives the main frame its behaviour. Keys go to the accelerator table only when no window has
 * captured the mouse and no caret is shown. Scroll and wheel messages go to this thread's window
 * under the cursor. Menu texts are reloaded from text category 3. OnCreate records the menu bar's
 * popups so that OnInitMenuPopup can tell the Setting popup and tick stay-on-top. OnCommandSeen
 * records the id of every WM_COMMAND and lets the map go on to the command handlers, which forward
 * to the application or the editor.
 */
#include "MainForm.h"

#include "Application.h"
#include "ColumnType.h"
#include "Editor.h"
#include "ListColumns.h"
#include "TextTable.h"

namespace {

// The menu's command items and their texts (category 3).
const struct {
    UINT command;
    int textId;
} MENU_TEXTS[] = {
    {ID_ADD_SOUND_FOLDER, 1}, {ID_UPDATE_DATABASE, 2}, {ID_EXIT, 6},         {ID_VIEW_SETTING, 3},
    {ID_PLAYBACK_SETTING, 4}, {ID_STAY_ON_TOP, 10},    {ID_SHORTCUT_HELP, 7}, {ID_SEARCH_HELP, 8},
    {ID_ABOUT, 5},
};
// The titles of the File, Setting and Help popups.
const int POPUP_TEXT_IDS[] = {90, 91, 92};
const int SETTING_POPUP = 1;

// Compares the focus with the list window's own handle, so a focused child of the list does not
// count.
bool ListHasFocus(CEditor& editor)
{
    HWND list = editor.GetListView()->m_hWnd;
    return list && ::GetFocus() == list;
}

} // namespace

// Example: ID_EDIT_KEY gives COLUMN_KEY, then COLUMN_SAMPLE_KEY. An unknown command gives none, so
// nothing is edited.
std::vector<int> EditColumnCandidates(UINT command)
{
    switch (command) {
    case ID_EDIT_FILE_NAME: return {COLUMN_FILE_NAME};
    case ID_EDIT_MEMO: return {COLUMN_USER_MEMO};
    case ID_EDIT_TAG: return {COLUMN_USER_TAG};
    case ID_EDIT_GENRE: return {COLUMN_GENRE, COLUMN_SAMPLE_GENRE, COLUMN_MUSIC_GENRE};
    case ID_EDIT_INSTRUMENT: return {COLUMN_INSTRUMENTS, COLUMN_SAMPLE_INSTRUMENT, COLUMN_MUSIC_INSTRUMENT};
    case ID_EDIT_KEY: return {COLUMN_KEY, COLUMN_SAMPLE_KEY};
    case ID_EDIT_TEMPO: return {COLUMN_TEMPO, COLUMN_SAMPLE_TEMPO, COLUMN_MUSIC_TEMPO};
    default: return {};
    }
}

BOOL CMainForm::PreTranslateMessage(MSG* message)
{
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof(gui);
        // While a caret is shown, keys belong to the text being typed and are not taken as
        // accelerators. Returning FALSE lets the loop dispatch them.
        const bool caret = ::GetGUIThreadInfo(::GetCurrentThreadId(), &gui) && gui.hwndCaret != nullptr;
        if (!::GetCapture() && !caret && m_hAccel && IsWindow() &&
            ::TranslateAcceleratorW(m_hWnd, m_hAccel, message))
            return TRUE;
        return FALSE;
    }
    if (message->message == WM_HSCROLL || message->message == WM_VSCROLL || message->message == WM_MOUSEWHEEL) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        // Sent to the window under the cursor, not the focused one, so the view under the mouse
        // scrolls. Returning TRUE drops the original message.
        HWND target = ::WindowFromPoint(cursor);
        // Only this thread's windows: another program's window is no target
        // of ours, and sending to it could block on that program.
        if (target && ::GetWindowThreadProcessId(target, nullptr) == ::GetCurrentThreadId()) {
            ::SendMessageW(target, message->message, message->wParam, message->lParam);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void CMainForm::UpdateMenuTexts()
{
    if (!IsWindow()) return;
    HMENU menu = ::GetMenu(m_hWnd);
    if (!menu) return;
    for (const auto& entry : MENU_TEXTS) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        // text stays alive until the call returns; GetBuffer gives the writable pointer that
        // dwTypeData takes.
        CString text = texts[3][entry.textId];
        info.dwTypeData = text.GetBuffer();
        ::SetMenuItemInfoW(menu, entry.command, FALSE, &info);
    }
    // By position (TRUE): 0 File, 1 Setting, 2 Help, in the same order as POPUP_TEXT_IDS.
    for (int position = 0; position < 3; ++position) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        CString text = texts[3][POPUP_TEXT_IDS[position]];
        info.dwTypeData = text.GetBuffer();
        ::SetMenuItemInfoW(menu, position, TRUE, &info);
    }
    // The frame change redraws the menu bar; a DrawMenuBar after it would
    // lay the frame out a second time (about 40 ms while it is shown).
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

bool CMainForm::IsStayOnTop() const
{
    return IsWindow() && (GetExStyle() & WS_EX_TOPMOST) != 0;
}

void CMainForm::UpdateLayout(BOOL resizeBars)
{
    // The frame lays out first so that the client area is set before the editor places its views.
    // HasApplication covers calls made before the application exists.
    CFrameWindowImpl<CMainForm>::UpdateLayout(resizeBars);
    if (HasApplication()) GetApplication().GetEditor()->Layout();
}

LRESULT CMainForm::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    m_popups.clear();
    // In menu-bar order, so index SETTING_POPUP is the Setting popup.
    if (HMENU menu = ::GetMenu(m_hWnd))
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) m_popups.push_back(::GetSubMenu(menu, i));
    // Makes the loop call PreTranslateMessage; OnDestroy removes the filter again before the
    // window is gone.
    if (CMessageLoop* loop = AppModule.GetMessageLoop()) loop->AddMessageFilter(this);
    return 0;
}

LRESULT CMainForm::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (CMessageLoop* loop = AppModule.GetMessageLoop()) loop->RemoveMessageFilter(this);
    // Lets the frame's own WM_DESTROY handling run as well.
    handled = FALSE;
    return 0;
}

LRESULT CMainForm::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    ::PostQuitMessage(0);
    return 0;
}

LRESULT CMainForm::OnEndSession(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // The session ends without a WM_QUIT: save the settings as a normal exit would.
    if (wParam && HasApplication()) {
        zel::CError errors;
        GetApplication().SaveSettings(errors);
    }
    handled = FALSE;
    return 0;
}

LRESULT CMainForm::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // Slim layout: the least, greatest and maximized widths all equal 368 plus the frame's borders
    // and menu bar, so only the height can change.
    if (HasApplication() && GetApplication().IsSlimLayout()) {
        RECT rect = {0, 0, SLIM_CLIENT_WIDTH, 0};
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(GWL_STYLE));
        // The menu bar is counted only for a window that is not a child and has a menu.
        const BOOL menu = ::GetMenu(m_hWnd) != nullptr && !(style & WS_CHILD);
        ::AdjustWindowRectEx(&rect, style, menu, static_cast<DWORD>(GetWindowLongPtrW(GWL_EXSTYLE)));
        const int width = rect.right - rect.left;
        info->ptMinTrackSize.x = width;
        info->ptMaxTrackSize.x = width;
        info->ptMaxSize.x = width;
    } else {
        info->ptMinTrackSize.x = STANDARD_MIN_WIDTH;
    }
    return 0;
}

LRESULT CMainForm::OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    // The size check covers a menu bar with fewer popups than expected.
    if (m_popups.size() > SETTING_POPUP && popup == m_popups[SETTING_POPUP])
        ::CheckMenuItem(popup, ID_STAY_ON_TOP, MF_BYCOMMAND | (IsStayOnTop() ? MF_CHECKED : MF_UNCHECKED));
    handled = FALSE;
    return 0;
}

LRESULT CMainForm::OnAddSoundFolder(WORD, WORD, HWND, BOOL&)
{
    GetApplication().AddSoundFolder(CString());
    return 0;
}

LRESULT CMainForm::OnUpdateDatabase(WORD, WORD, HWND, BOOL&)
{
    GetApplication().OnUpdateDatabase();
    return 0;
}

LRESULT CMainForm::OnExit(WORD, WORD, HWND, BOOL&)
{
    ::PostQuitMessage(0);
    return 0;
}

LRESULT CMainForm::OnCommandSeen(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    m_lastCommand = LOWORD(wParam);
    handled = FALSE;
    return 0;
}

LRESULT CMainForm::OnStayOnTop(WORD, WORD, HWND, BOOL&)
{
    if (!IsWindow()) return 0;
    // Toggles: a topmost window becomes normal, and a normal one becomes topmost.
    SetWindowPos(IsStayOnTop() ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

LRESULT CMainForm::OnPlayOrStop(WORD, WORD, HWND, BOOL&)
{
    GetApplication().PlayOrStop();
    return 0;
}

LRESULT CMainForm::OnPlayOrPause(WORD, WORD, HWND, BOOL&)
{
    GetApplication().PlayOrPause();
    return 0;
}

LRESULT CMainForm::OnPlayPrevious(WORD, WORD, HWND, BOOL&)
{
    GetApplication().PlayPrevious();
    return 0;
}

LRESULT CMainForm::OnPlayNext(WORD, WORD, HWND, BOOL&)
{
    GetApplication().PlayNextItem();
    return 0;
}

LRESULT CMainForm::OnToggleLoop(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ToggleLooping();
    return 0;
}

LRESULT CMainForm::OnSelectAll(WORD, WORD, HWND, BOOL&)
{
    std::shared_ptr<CListView> list = GetApplication().GetEditor()->GetListView();
    // Does nothing before the list window exists. Invalidate repaints the new selection.
    if (!list->IsWindow()) return 0;
    ::SetFocus(list->m_hWnd);
    list->SelectAll();
    list->Invalidate();
    return 0;
}

LRESULT CMainForm::OnEditColumn(WORD, WORD id, HWND, BOOL&)
{
    CEditor& editor = *GetApplication().GetEditor();
    // Acts only while the list has the focus. Example: ID_EDIT_GENRE with COLUMN_GENRE hidden and
    // COLUMN_SAMPLE_GENRE visible edits the sample genre. The loop stops at the first visible
    // candidate even when nothing is selected.
    if (!ListHasFocus(editor)) return 0;
    std::shared_ptr<CListColumns> columns = editor.GetListHeaderView()->GetColumns();
    std::shared_ptr<CListView> list = editor.GetListView();
    for (int type : EditColumnCandidates(id)) {
        ListColumnPtr column = columns->Find(type);
        if (!column || !column->visible) continue;
        if (ListItemPtr item = list->GetFirstSelectedItem()) {
            ::SetFocus(list->m_hWnd);
            list->BeginEdit(item, column);
        }
        break;
    }
    return 0;
}

LRESULT CMainForm::OnPreviousFolder(WORD, WORD, HWND, BOOL&)
{
    GetApplication().GetEditor()->GetTreeView()->SelectPrevNode();
    return 0;
}

LRESULT CMainForm::OnNextFolder(WORD, WORD, HWND, BOOL&)
{
    GetApplication().GetEditor()->GetTreeView()->SelectNextNode();
    return 0;
}

// ---- Settings, help, bookmark and delete commands (commands area) ----

LRESULT CMainForm::OnViewSetting(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ShowViewSettings(0);
    return 0;
}

LRESULT CMainForm::OnPlaybackSetting(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ShowPlayerSettings();
    return 0;
}

LRESULT CMainForm::OnShortcutHelp(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ShowShortcutHelp();
    return 0;
}

LRESULT CMainForm::OnSearchHelp(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ShowSearchHelp();
    return 0;
}

LRESULT CMainForm::OnAbout(WORD, WORD, HWND, BOOL&)
{
    GetApplication().ShowAbout();
    return 0;
}

LRESULT CMainForm::OnBookmark(WORD, WORD, HWND, BOOL&)
{
    GetApplication().GetEditor()->OnBookmarkClick();
    return 0;
}

// Delete acts on the list's selection only while the list has the focus:
// the tree deletes its folders through its own menu.
LRESULT CMainForm::OnDelete(WORD, WORD, HWND, BOOL&)
{
    CEditor& editor = *GetApplication().GetEditor();
    if (ListHasFocus(editor)) editor.OnDeleteFilesClick();
    return 0;
}
