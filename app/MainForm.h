// CMainForm: the main window. A frame with the menu bar, the accelerators
// and the icon of resource 105, whose client window is the editor's base
// view. It filters every message of the loop (accelerators, scrolling the
// view under the mouse), limits its width for the two layouts, turns closing
// into the end of the loop and routes every menu and accelerator command.
#pragma once

#include "CFrameWindowImpl.h"
#include "CMessageLoop.h"
#include "TestQuery.h"

#include <vector>

// The frame's menu, accelerators and icon.
const UINT IDR_MAINFRAME = 105;

// Menu and accelerator commands.
enum CMainCommand : UINT {
    ID_ADD_SOUND_FOLDER = 40001,
    ID_UPDATE_DATABASE = 40002,
    ID_STAY_ON_TOP = 40013,
    ID_VIEW_SETTING = 40016,
    ID_PLAYBACK_SETTING = 40017,
    ID_SHORTCUT_HELP = 40018,
    ID_SEARCH_HELP = 40019,
    ID_ABOUT = 40020,
    ID_EXIT = 40021,
    ID_PLAY_OR_STOP = 40031,
    ID_PLAY_OR_PAUSE = 40032,
    ID_PLAY_PREVIOUS = 40033,
    ID_PLAY_NEXT = 40034,
    ID_SELECT_ALL = 40035,
    ID_BOOKMARK = 40036,
    ID_TOGGLE_LOOP = 40037,
    ID_EDIT_FILE_NAME = 40038,
    ID_EDIT_MEMO = 40039,
    ID_EDIT_TAG = 40040,
    ID_EDIT_GENRE = 40041,
    ID_EDIT_INSTRUMENT = 40042,
    ID_EDIT_KEY = 40043,
    ID_EDIT_TEMPO = 40044,
    ID_PREVIOUS_FOLDER = 40045,
    ID_NEXT_FOLDER = 40046,
    ID_DELETE = 40047,
};

// The list columns an edit accelerator tries, in order.
std::vector<int> EditColumnCandidates(UINT command);

class CMainForm : public CFrameWindowImpl<CMainForm>, public CMessageFilter {
public:
    DECLARE_FRAME_WND_CLASS(L"KorvidMainFrame", IDR_MAINFRAME)

    // The fixed client width of the slim layout and the standard layout's least window width.
    static constexpr int SLIM_CLIENT_WIDTH = 368;
    static constexpr int STANDARD_MIN_WIDTH = 790;

    CMainForm() = default;
    ~CMainForm() override = default;
    CMainForm(const CMainForm&) = delete;
    CMainForm& operator=(const CMainForm&) = delete;

    BOOL PreTranslateMessage(MSG* message) override;
    void UpdateMenuTexts();
    bool IsStayOnTop() const;
    // The frame's layout, then the editor's.
    void UpdateLayout(BOOL resizeBars = TRUE);
    // The popup menus of the menu bar: 0 File, 1 Setting, 2 Help.
    const std::vector<HMENU>& GetPopupMenus() const { return m_popups; }

    BEGIN_MSG_MAP(CMainForm)
        MESSAGE_HANDLER(WM_COMMAND, OnCommandSeen)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_QUERYENDSESSION, OnQueryEndSession)
        MESSAGE_HANDLER(WM_ENDSESSION, OnEndSession)
        MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        MESSAGE_HANDLER(TestQueryMessage(), OnTestQuery)
        COMMAND_ID_HANDLER(ID_ADD_SOUND_FOLDER, OnAddSoundFolder)
        COMMAND_ID_HANDLER(ID_UPDATE_DATABASE, OnUpdateDatabase)
        COMMAND_ID_HANDLER(ID_EXIT, OnExit)
        COMMAND_ID_HANDLER(ID_VIEW_SETTING, OnViewSetting)
        COMMAND_ID_HANDLER(ID_PLAYBACK_SETTING, OnPlaybackSetting)
        COMMAND_ID_HANDLER(ID_STAY_ON_TOP, OnStayOnTop)
        COMMAND_ID_HANDLER(ID_SHORTCUT_HELP, OnShortcutHelp)
        COMMAND_ID_HANDLER(ID_SEARCH_HELP, OnSearchHelp)
        COMMAND_ID_HANDLER(ID_ABOUT, OnAbout)
        COMMAND_ID_HANDLER(ID_PLAY_OR_STOP, OnPlayOrStop)
        COMMAND_ID_HANDLER(ID_PLAY_OR_PAUSE, OnPlayOrPause)
        COMMAND_ID_HANDLER(ID_PLAY_PREVIOUS, OnPlayPrevious)
        COMMAND_ID_HANDLER(ID_PLAY_NEXT, OnPlayNext)
        COMMAND_ID_HANDLER(ID_SELECT_ALL, OnSelectAll)
        COMMAND_ID_HANDLER(ID_BOOKMARK, OnBookmark)
        COMMAND_ID_HANDLER(ID_TOGGLE_LOOP, OnToggleLoop)
        COMMAND_RANGE_HANDLER(ID_EDIT_FILE_NAME, ID_EDIT_TEMPO, OnEditColumn)
        COMMAND_ID_HANDLER(ID_PREVIOUS_FOLDER, OnPreviousFolder)
        COMMAND_ID_HANDLER(ID_NEXT_FOLDER, OnNextFolder)
        COMMAND_ID_HANDLER(ID_DELETE, OnDelete)
        CHAIN_MSG_MAP(CFrameWindowImpl<CMainForm>)
    END_MSG_MAP()

    // The last command the frame received; the test query reads it.
    UINT m_lastCommand = 0;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnQueryEndSession(UINT, WPARAM, LPARAM, BOOL&) { return TRUE; }
    LRESULT OnEndSession(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInitMenuPopup(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTestQuery(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        return AnswerTestQuery(m_hWnd, wParam, reinterpret_cast<HWND>(lParam));
    }

    // Records the command for the test query, then lets the map go on.
    LRESULT OnCommandSeen(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnAddSoundFolder(WORD, WORD, HWND, BOOL&);
    LRESULT OnUpdateDatabase(WORD, WORD, HWND, BOOL&);
    LRESULT OnExit(WORD, WORD, HWND, BOOL&);
    LRESULT OnStayOnTop(WORD, WORD, HWND, BOOL&);
    LRESULT OnPlayOrStop(WORD, WORD, HWND, BOOL&);
    LRESULT OnPlayOrPause(WORD, WORD, HWND, BOOL&);
    LRESULT OnPlayPrevious(WORD, WORD, HWND, BOOL&);
    LRESULT OnPlayNext(WORD, WORD, HWND, BOOL&);
    LRESULT OnSelectAll(WORD, WORD, HWND, BOOL&);
    LRESULT OnToggleLoop(WORD, WORD, HWND, BOOL&);
    LRESULT OnEditColumn(WORD, WORD, HWND, BOOL&);
    LRESULT OnPreviousFolder(WORD, WORD, HWND, BOOL&);
    LRESULT OnNextFolder(WORD, WORD, HWND, BOOL&);
    // ---- Settings, help, bookmark and delete commands (commands area) ----
    LRESULT OnViewSetting(WORD, WORD, HWND, BOOL&);
    LRESULT OnPlaybackSetting(WORD, WORD, HWND, BOOL&);
    LRESULT OnShortcutHelp(WORD, WORD, HWND, BOOL&);
    LRESULT OnSearchHelp(WORD, WORD, HWND, BOOL&);
    LRESULT OnAbout(WORD, WORD, HWND, BOOL&);
    LRESULT OnBookmark(WORD, WORD, HWND, BOOL&);
    LRESULT OnDelete(WORD, WORD, HWND, BOOL&);

    std::vector<HMENU> m_popups;
};
