/*
 * Creates, runs and ends the single CApplication. The constructor builds the owned objects in
 * member order and then registers the instance for GetApplication. Run calls StartUp and enters
 * the message loop only if start-up succeeded; then it saves the settings and hides the frame.
 * ShutDown runs in every case. StartUp begins the library read and the player's output before
 * building the windows, and posts the load message so the content loads once the loop is running.
 */
#include "Application.h"

#include "BookmarkNode.h"
#include "ContentRootNode.h"
#include "DataBase.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "LibraryReader.h"
#include "Player.h"
#include "QuindLane.h"
#include "TextTable.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <stdexcept>

const wchar_t* const KORVID_VERSION = L"2.1";

CAppModule AppModule;

namespace {

// Set by the constructor, cleared by the destructor; GetApplication is meant for that span only.
CApplication* runningApplication = nullptr;

// Put in front of the error text; the next text is shown alone when the failure carries no
// standard exception text.
const wchar_t* const STARTUP_FAILED = L"アプリケーションの起動中にエラーが発生しました。\n\n";
const wchar_t* const STARTUP_FAILED_UNEXPECTEDLY = L"アプリケーションの起動中に予期しないエラーが発生しました。";

} // namespace

CApplication& GetApplication()
{
    return *runningApplication;
}

bool HasApplication()
{
    return runningApplication != nullptr;
}

CApplication::CApplication()
    : m_hiddenWindow(this), m_editor(std::make_shared<CEditor>(*this)), m_player(std::make_shared<CPlayer>()),
      m_contentRoot(std::make_shared<CContentRootNode>()), m_bookmarkRoot(std::make_shared<CBookmarkRootNode>()),
      m_trashCanRoot(std::make_shared<CTrashCanRootNode>()), m_quindLane(std::make_shared<CQuindLane>(GetProgramStoreServer())),
      m_trashCan(std::make_shared<CTrashCan>()), m_dataBase(std::make_shared<CDataBase>()),
      m_waveformFactory(std::make_shared<CWaveformFactory>()), m_waveformList(std::make_shared<CWaveformList>())
{
    runningApplication = this;
    m_extensions = {L".wav", L".aif", L".aiff", L".mp3"};
    // The bar can take the bookmark root here because every member is built before the body runs.
    m_editor->GetBookmarkBar()->SetRootNode(m_bookmarkRoot);
}

CApplication::~CApplication()
{
    runningApplication = nullptr;
    m_standardGeometry.reset();
    m_slimGeometry.reset();
    // The members go in reverse order; each owner joins its own threads.
}

HWND CApplication::GetMainWindow() const
{
    // Null before the frame exists and after it is destroyed, so boxes are then shown without an
    // owner.
    return m_mainForm.IsWindow() ? m_mainForm.m_hWnd : nullptr;
}

void CApplication::GetLevels(double& left, double& right) const
{
    left = m_levels[0];
    right = m_levels[1];
}

int CApplication::Run(int showCommand)
{
    CMessageLoop loop;
    AppModule.AddMessageLoop(&loop);

    bool started = false;
    try {
        StartUp(showCommand);
        started = true;
    } catch (const zel::CError& e) {
        zel::CError shown = e;
        shown.AddHead(STARTUP_FAILED);
        ShowErrorBox(GetMainWindow(), shown.GetText());
    } catch (...) {
        // The exception is rethrown only to learn whether it is a std::exception; only then is its
        // text added after the start-up message.
        const std::exception_ptr failure = std::current_exception();
        bool standard = false;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception&) {
            standard = true;
        } catch (...) {
        }
        ShowErrorBox(GetMainWindow(), standard ? CString(STARTUP_FAILED) + ExceptionText(failure)
                                               : CString(STARTUP_FAILED_UNEXPECTEDLY));
    }

    if (started) {
        try {
            loop.Run();
        } catch (...) {
            // An exception a handler let out ends the loop; the shutdown
            // below still runs as after a normal end.
            ShowErrorBox(GetMainWindow(), L"Uncaught exception:\n\n" + ExceptionText(std::current_exception()));
        }
        zel::CError errors;
        // Settings are saved even after an exception ended the loop.
        if (!SaveSettings(errors)) ShowErrorBox(GetMainWindow(), errors.GetText());
        if (m_mainForm.IsWindow()) m_mainForm.ShowWindow(SW_HIDE);
    }
    // Runs after a failed start-up too, destroying whatever windows were made.
    ShutDown();
    AppModule.RemoveMessageLoop();
    return 0;
}

void CApplication::StartUp(int showCommand)
{
    // The rows are read, and the sound system sets itself up, while the
    // window and its views are made.
    StartLibraryRead();
    m_player->PrepareOutput();
    // The texts must be loaded before UpdateNames and the window title use them.
    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    UpdateNames();
    if (!m_mainForm.CreateEx()) throw std::runtime_error("Failed to create main window.");
    m_mainForm.SetWindowText(CString(L"KORVID") + KORVID_VERSION);
    if (!m_editor->Create(m_mainForm.m_hWnd)) throw std::runtime_error("Failed to create view.");
    // The editor's base view becomes the frame's client, so UpdateLayout sizes it.
    m_mainForm.m_hWndClient = m_editor->GetBaseView()->m_hWnd;
    m_mainForm.UpdateLayout();

    zel::CError errors;
    // A player failure is shown but does not stop start-up; clearing lets LoadSettings start with
    // an empty list.
    if (!m_player->Initialize(m_mainForm.m_hWnd, errors)) {
        ShowErrorBox(nullptr, errors.GetText());
        errors.Clear();
    }
    if (!LoadSettings(errors)) errors.Clear();
    // Runs again because the settings just loaded may change the names.
    UpdateNames();
    // The settings may already have shown the window; showCommand applies only when they did not.
    if (!m_mainForm.IsWindowVisible()) m_mainForm.ShowWindow(showCommand);
    m_mainForm.UpdateWindow();
    ::PostMessageW(m_hiddenWindow.m_hWnd, WM_APP_LOADCONTENT, 0, 0);
}

void CApplication::ShutDown()
{
    // The editor is destroyed before the windows its views live in.
    m_editor->Destroy();
    if (m_hiddenWindow.IsWindow()) m_hiddenWindow.DestroyWindow();
    if (m_mainForm.IsWindow()) m_mainForm.DestroyWindow();
}
