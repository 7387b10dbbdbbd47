// The application's hidden window: the two timers that copy the player's
// state and the finished waveforms into the views, the private messages,
// and the small services beside them (draw type, extensions, names).
#include "Application.h"

#include "BookmarkNode.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "Files.h"
#include "Path.h"
#include "Player.h"
#include "QuindLane.h"
#include "Text.h"
#include "TextTable.h"
#include "TrashCanRootNode.h"
#include "Waveform.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <shellapi.h>
#include <string>
#include <wininet.h>

namespace {

// The play and loop buttons' skin images: normal, pressed, hot.
const int PLAY_IMAGES[3] = {61, 62, 63};
const int PAUSE_IMAGES[3] = {73, 74, 75};
const int LOOP_ON_IMAGES[3] = {79, 80, 81};
const int LOOP_OFF_IMAGES[3] = {82, 83, 84};

// Only the normal image is compared, so the three setters run once per change rather than on every
// 50 ms tick.
void SetButtonImages(CToolButton& button, const int (&images)[3])
{
    if (button.m_image == images[0]) return;
    button.SetImage(images[0]);
    button.SetPressedImage(images[1]);
    button.SetHotImage(images[2]);
}

} // namespace

bool CApplication::CreateHiddenWindow()
{
    // Calling this again does nothing once the window exists.
    if (m_hiddenWindow.IsWindow()) return true;
    RECT rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    // Without WS_VISIBLE the window stays hidden; it is there only to receive timers and posted
    // messages.
    return m_hiddenWindow.Create(nullptr, rect, L"", WS_POPUP, WS_EX_NOACTIVATE) != nullptr;
}

void CApplication::OnViewsCreated()
{
    CreateHiddenWindow();
    m_hiddenWindow.SetTimer(TIMER_PLAYBACK, 50);
    m_hiddenWindow.SetTimer(TIMER_WAVEFORM, 100);
    // The adverts come once per run; a failed start leaves the strip empty.
    m_editor->GetBannerView()->StartDownload(m_storeServer);
    // The player reports item changes to this window as WM_APP_PLAYITEMCHANGED.
    m_player->SetNotifyTarget(m_hiddenWindow.m_hWnd, WM_APP_PLAYITEMCHANGED);
}

void CApplication::OnViewsDestroyed()
{
    // The player is stopped and its notify target cleared before the window is destroyed, so
    // nothing is sent to a dead handle.
    m_player->Stop();
    m_player->SetNotifyTarget(nullptr, 0);
    m_waveformFactory->Clear();
    m_waveformList->Clear();
    if (m_hiddenWindow.IsWindow()) m_hiddenWindow.DestroyWindow();
    m_editor->GetBannerView()->StopDownload();
}

BOOL CApplication::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    // TRUE marks the message as handled here; FALSE passes it on.
    result = 0;
    switch (message) {
    case WM_TIMER:
        if (wParam == TIMER_PLAYBACK)
            UpdatePlaybackView();
        else if (wParam == TIMER_WAVEFORM)
            OnWaveformTimer();
        return TRUE;
    case WM_APP_LOADCONTENT:
        OnLoadContent();
        return TRUE;
    case WM_APP_STARTUPDATER:
        OnStartUpdater();
        return TRUE;
    case WM_APP_PLAYITEMCHANGED:
        OnPlayItemChanged(wParam, lParam);
        return TRUE;
    case WM_APP_DROPWORK:
        m_editor->RunDropWork();
        return TRUE;
    default:
        return FALSE;
    }
}

void CApplication::OnLoadContent()
{
    // m_contentLoaded is set even when loading fails, so a second post never loads again.
    if (m_contentLoaded) return;
    zel::CError errors;
    bool firstRun = false;
    const bool loaded = LoadContent(errors, firstRun);
    m_contentLoaded = true;
    if (!loaded) {
        // A failed load shows every collected error in one box and ends the message loop.
        ShowErrorBox(GetMainWindow(), errors.GetText());
        ::PostQuitMessage(0);
        return;
    }
    // A sound folder is added only on a first run with no settings file from before. The updater
    // start is then posted, so it runs after this handler returns.
    if (firstRun && !m_settingsFileExisted) AddSoundFolder(CString());
    ::PostMessageW(m_hiddenWindow.m_hWnd, WM_APP_STARTUPDATER, 0, 0);
}

CString CApplication::UpdaterArguments() const
{
    // "%u %s %s": the handle as an unsigned decimal, the version, the language.
    const unsigned handle = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(m_mainForm.m_hWnd));
    // For example, a handle of 0x10234 gives "66100 <version> en". "jp" is used only for Japanese,
    // and "en" for every other language.
    return CString(std::to_wstring(handle).c_str()) + L" " + KORVID_VERSION + L" " +
           (texts.language == CTextTable::LANGUAGE_JAPANESE ? L"jp" : L"en");
}

void CApplication::OnStartUpdater()
{
    // Posted once per run, but a stray second one must not start it again.
    if (m_updaterHandled) return;
    m_updaterHandled = true;
    // The updater is skipped, for this whole run, unless the main form exists and is the
    // foreground window.
    if (::GetForegroundWindow() != m_mainForm.m_hWnd || !m_mainForm.IsWindow()) return;
    DWORD flags = 0;
    // When set, m_isOnline replaces the system's connection check, and m_startUpdater below
    // replaces ShellExecuteW.
    const bool online = m_isOnline ? m_isOnline() : ::InternetGetConnectedState(&flags, 0) != FALSE;
    if (!online) return;
    const CString path = zel::ExtractFilePath(zel::ExePath()) + L"KorvidUpdater.exe";
    const CString arguments = UpdaterArguments();
    if (m_startUpdater)
        m_startUpdater(path, arguments);
    else
        ::ShellExecuteW(nullptr, L"open", path, arguments, nullptr, SW_SHOW);
}

void CApplication::OnPlayItemChanged(WPARAM wParam, LPARAM lParam)
{
    // Only a zero wParam is handled, and only while the playing folder is the selected one; lParam
    // is the id passed to FindItem.
    if (!m_editor->IsCreated() || wParam != 0) return;
    if (GetPlayFolder() != GetSelectedNode()) return;
    std::shared_ptr<CListView> list = m_editor->GetListView();
    if (ListItemPtr item = list->FindItem(static_cast<int>(lParam))) {
        list->EnsureVisible(item);
        SelectListItem(*list, item);
        list->Invalidate();
    }
}

void CApplication::UpdatePlaybackView()
{
    CString path;
    double length = 0;
    double position = 0;
    PlayItemPtr current = m_player->GetCurrentItem(&position);
    if (current) {
        PlayItemPtr finished;
        double end = 0;
        // When the player reports a finished item, its path, its duration and the position where
        // it ended are shown in place of the current item.
        if (m_player->GetFinishedItem(finished, &end) && finished) {
            path = finished->path;
            length = finished->duration;
            position = end;
        } else {
            path = current->path;
            length = current->duration;
        }
    } else {
        // With nothing playing, the first selected list item is shown at position 0.
        position = 0;
        if (ListItemPtr item = m_editor->GetListView()->GetFirstSelectedItem()) {
            path = item->GetPath();
            length = item->duration;
        }
    }

    std::shared_ptr<CBottomView> bottom = m_editor->GetBottomView();
    // The bottom view is invalidated only when something changed, so idle ticks do not repaint it.
    if (path != m_shownPath || length != m_shownLength || position != m_shownPosition) {
        m_shownPath = path;
        m_shownLength = length;
        m_shownPosition = position;
        bottom->Invalidate();
    }

    const double oldLeft = m_levels[0];
    const double oldRight = m_levels[1];
    m_player->GetLevels(m_levels[0], m_levels[1]);
    if (m_levels[0] != oldLeft || m_levels[1] != oldRight) {
        std::shared_ptr<CTopView> top = m_editor->GetTopView();
        // Only the meters changed: they are redrawn into the back buffer, which is
        // then shown again as it stands (the rest of the strip is not repainted).
        top->DrawLevelMeters();
        // RDW_UPDATENOW paints at once rather than waiting for the next WM_PAINT.
        if (top->IsWindow()) {
            ::RedrawWindow(top->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        } else {
            top->Invalidate();
        }
    }

    // The pause image is shown while an item plays unpaused, and the play image otherwise.
    const bool playing = current && !m_player->IsPaused();
    SetButtonImages(*bottom->GetPlayButton(), playing ? PAUSE_IMAGES : PLAY_IMAGES);
    SetButtonImages(*bottom->GetLoopButton(), m_player->GetLooping() ? LOOP_ON_IMAGES : LOOP_OFF_IMAGES);
}

void CApplication::OnWaveformTimer()
{
    CWaveformFactory::Results results;
    if (!m_waveformFactory->TakeResults(results)) return;
    std::shared_ptr<CListView> list = m_editor->GetListView();
    for (auto& result : results) {
        // An undecodable file keeps an empty waveform, so it is not asked for again.
        if (!result.second) result.second = std::make_shared<CWaveform>();
        m_waveformList->Add(result.first, result.second);
        list->RedrawItemsOfPath(result.first);
    }
    // The bottom view's waveform is cleared only when a result arrived for the shown path, matched
    // in lower case.
    if (results.count(zel::LowerCase(m_shownPath))) m_editor->GetBottomView()->ClearWaveform();
}

void CApplication::SetWaveformDrawType(int type)
{
    // Setting the same type again does nothing. Otherwise every queued and cached waveform is
    // dropped, because each was drawn in the old type.
    if (type == m_waveformDrawType) return;
    m_waveformDrawType = type;
    m_waveformFactory->Clear();
    m_waveformList->Clear();
    m_editor->GetListView()->Invalidate();
    m_editor->GetBottomView()->ClearWaveform();
}

std::set<CString> CApplication::GetExtensions() const
{
    CLock hold(m_extensionLock);
    // A copy is returned under the lock, so callers can iterate without holding it.
    return m_extensions;
}

void CApplication::SetExtensions(const std::set<CString>& extensions)
{
    std::set<CString> lowered;
    // The extensions are lowercased before the lock is taken, and the swap keeps the lock held
    // only briefly.
    for (const CString& extension : extensions) lowered.insert(zel::LowerCase(extension));
    CLock hold(m_extensionLock);
    m_extensions.swap(lowered);
}

bool CApplication::IsSupportedFile(const CString& path) const
{
    // Lowercasing both this extension and the stored set makes the match case-insensitive.
    const CString extension = zel::LowerCase(zel::ExtractFileExt(path));
    if (extension.IsEmpty()) return false;
    CLock hold(m_extensionLock);
    return m_extensions.count(extension) != 0;
}

void CApplication::UpdateNames()
{
    m_contentRoot->SetName(texts[1][5]);
    m_bookmarkRoot->SetName(texts[1][6]);
    m_trashCanRoot->SetName(texts[1][7]);
    m_quindLane->UpdateNames();
    m_mainForm.UpdateMenuTexts();
    // The roots and menus are renamed from the current text table, but the editor only once its
    // windows exist.
    if (m_editor->IsCreated()) m_editor->UpdateTexts();
}
