/*
 * Fills the completion page: Setup sets the fixed captions, then SetupForSuccess or SetupForAbort
 * sets the headline, the text and which check boxes appear. Next opens the store home page and the
 * sound destination for each box that is both visible and ticked, then terminates the host;
 * closing the window terminates it as well.
 */
#include "CompletePage.h"

#include "FormatString.h"
#include "Strings.h"
#include "Wizard.h"
#include "Workspace.h"

namespace {

CFString WithProductName(int id)
{
    // The message's placeholder is filled with the product name that LoadSetting stored.
    return FormatString(strings.Get(STR_GROUP_COMPLETE, id), strings.Get(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME));
}

} // namespace

CCompletePage::CCompletePage(CWizard& wizard) : CPage(wizard, "Completion")
{
    // Control creates an entry on first use, so this loop fixes the order in which the controls
    // are listed.
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "openSamplePackFolderCheck", "openQuindLaneCheck"})
        Control(name);
    // The boxes' first states, as a page laid out by hand would have them.
    Control("openSamplePackFolderCheck").on = true;
    Control("openQuindLaneCheck").on = true;
}

void CCompletePage::Setup()
{
    CPage::Setup();
    SetCaption("backButton", STR_GROUP_COMPLETE, 1);
    SetCaption("nextButton", STR_GROUP_COMPLETE, 2);
    Control("label1").heading = true;
    SetCaption("openSamplePackFolderCheck", STR_GROUP_COMPLETE, 8);
    SetCaption("openQuindLaneCheck", STR_GROUP_COMPLETE, 9);
}

void CCompletePage::SetupForSuccess()
{
    Control("label1").caption = WithProductName(4);
    SetCaption("label2", STR_GROUP_COMPLETE, 5);
    // The folder box appears only when there were files to install.
    Control("openSamplePackFolderCheck").visible = m_wizard.app.filesToInstall;
    Control("openQuindLaneCheck").visible = true;
}

void CCompletePage::SetupForAbort()
{
    Control("label1").caption = WithProductName(6);
    Control("label2").caption = WithProductName(7);
    Control("openSamplePackFolderCheck").visible = false;
    Control("openQuindLaneCheck").visible = false;
}

void CCompletePage::Next()
{
    const CControl& store = Control("openQuindLaneCheck");
    const CControl& folder = Control("openSamplePackFolderCheck");
    // A hidden box opens nothing even when ticked, so after an abort Next only quits.
    if (store.visible && store.on) Workspace().OpenURL(m_wizard.StoreHomePage());
    if (folder.visible && folder.on) Workspace().OpenFile(m_wizard.app.soundDestination);
    m_wizard.host.Terminate();
}

bool CCompletePage::ShouldClose()
{
    m_wizard.host.Terminate();
    return true;
}
