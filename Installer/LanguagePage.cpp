/*
 * The first wizard page. It is built with fixed English texts and a two-row language choice. Next
 * loads the chosen language's string table, then either loads the pack found at the default path
 * and shows the welcome page, or shows the data-location page when no file is there. A failure to
 * load the string table shows an alert and ends the program.
 */
#include "LanguagePage.h"

#include "Strings.h"
#include "Util.h"
#include "Wizard.h"

#include <new>

CLanguagePage::CLanguagePage(CWizard& wizard) : CPage(wizard, "Language")
{
    // The page's own texts: the message table is not loaded yet.
    Control("headLabel").caption = "Select the setup language.";
    Control("headLabel").heading = true;
    CControl& group = Control("radioGroup");
    group.cells.resize(2);
    group.cells[0].caption = "English";
    // The caption is stored as UTF-8 bytes; row 1 selects LANG_JP in Next.
    group.cells[1].caption = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    group.selectedRow = 0;
    Control("backButton").visible = false;
    Control("nextButton").caption = "Next";
}

void CLanguagePage::Next()
{
    try {
        // Every later page reads its texts from this table, so a failure here ends the program.
        strings.Load(Control("radioGroup").selectedRow == 1 ? LANG_JP : LANG_EN);
    } catch (const std::bad_alloc&) {
        m_wizard.host.FatalAlert("Out of memory.");
        m_wizard.host.Terminate();
        return;
    } catch (...) {
        m_wizard.host.FatalAlert("An unexpected error occurred.");
        m_wizard.host.Terminate();
        return;
    }
    CFString dat = m_wizard.app.GetDefaultDatName();
    if (!zel::FileExists(dat)) {
        m_wizard.Show(m_wizard.dataLocation);
        return;
    }
    // If LoadPack returns false, this page stays shown.
    if (m_wizard.LoadPack(dat)) m_wizard.Show(m_wizard.welcome);
}

// Unlike CPage, this asks no quit question; closing the window ends the program at once.
bool CLanguagePage::ShouldClose()
{
    m_wizard.host.Terminate();
    return true;
}
