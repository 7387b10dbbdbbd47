/*
 * The base page behaviour: a window title with the bundle version, and a close button that asks
 * the quit question. On Yes it shows the completion page in abort form if one is set, and
 * otherwise ends the program.
 */
#include "Page.h"

#include "CompletePage.h"
#include "Strings.h"
#include "Wizard.h"

CPage::CPage(CWizard& wizard, const char* name) : CControlSet(name), m_wizard(wizard)
{
}

void CPage::Setup()
{
    m_title = CFString("Velto Installer ") + m_wizard.host.BundleVersion();
}

bool CPage::ShouldClose()
{
    if (!m_wizard.host.Query(strings.Get(STR_GROUP_MESSAGES, 5))) return false;
    if (completeController) {
        completeController->SetupForAbort();
        m_wizard.Show(*completeController);
        // The page switch closes this window.
        return false;
    }
    m_wizard.host.Terminate();
    return true;
}
