// The about and help windows and the playback settings dialog.
#include "Application.h"

#include "AboutDialog.h"
#include "HelpDialogs.h"
#include "Player.h"
#include "PlayerSettingsDialog.h"

// Each of these dialogs is modal over the main window, so the call returns only after the dialog
// closes.
void CApplication::ShowAbout()
{
    CAboutDialog dialog;
    dialog.DoModal(GetMainWindow());
}

void CApplication::ShowShortcutHelp()
{
    CShortcutHelpDialog dialog;
    dialog.DoModal(GetMainWindow());
}

void CApplication::ShowSearchHelp()
{
    CSearchHelpDialog dialog;
    dialog.DoModal(GetMainWindow());
}

void CApplication::ShowPlayerSettings()
{
    CPlayerSettings settings;
    settings.autoPlay = m_autoPlay;
    settings.interval = m_player->GetAutoPlayInterval();
    CPlayerSettingsDialog dialog(settings);
    // Anything but OK leaves both the auto-play flag and the interval as they were.
    if (dialog.DoModal(GetMainWindow()) != IDOK) return;
    const CPlayerSettings edited = dialog.GetSettings();
    m_autoPlay = edited.autoPlay;
    m_player->SetAutoPlayInterval(edited.interval);
}
