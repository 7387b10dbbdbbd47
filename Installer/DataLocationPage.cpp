/*
 * Asks for the folder that holds "ifc.dat": the browse button fills the edit through the host's
 * folder chooser, Next checks that the folder and its "ifc.dat" exist and loads the pack through
 * the wizard before going on to the welcome page, and Back returns to the language page.
 */
#include "DataLocationPage.h"

#include "Strings.h"
#include "Util.h"
#include "Wizard.h"

CDataLocationPage::CDataLocationPage(CWizard& wizard) : CPage(wizard, "DataLocation")
{
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "label3", "directoryEdit", "browseButton", "errorLabel"})
        Control(name);
    Control("label1").heading = true;
}

void CDataLocationPage::Setup()
{
    CPage::Setup();
    SetCaption("backButton", STR_GROUP_DATA_LOCATION, 1);
    SetCaption("nextButton", STR_GROUP_DATA_LOCATION, 2);
    SetCaption("label1", STR_GROUP_DATA_LOCATION, 4);
    SetCaption("label2", STR_GROUP_DATA_LOCATION, 5);
    SetCaption("label3", STR_GROUP_DATA_LOCATION, 6);
    SetCaption("browseButton", STR_GROUP_DATA_LOCATION, 7);
    // Each showing starts with an empty path and no error text.
    Control("errorLabel").caption = CFString();
    Control("directoryEdit").caption = CFString();
}

void CDataLocationPage::Back()
{
    m_wizard.Show(m_wizard.language);
}

void CDataLocationPage::Click(const std::string& control, int)
{
    if (control != "browseButton") return;
    CFString chosen;
    if (m_wizard.host.ChooseFolder(Control("directoryEdit").caption, chosen)) Control("directoryEdit").caption = chosen;
}

void CDataLocationPage::Next()
{
    CFString folder = Control("directoryEdit").caption.Trim();
    CFString file = folder.Combine("ifc.dat");
    if (folder.Length() && zel::DirectoryExists(folder) && zel::FileExists(file)) {
        // When LoadPack returns false this page stays shown with the edit as typed.
        if (m_wizard.LoadPack(file)) m_wizard.Show(m_wizard.welcome);
        return;
    }
    // A blank folder, a missing folder, or one without "ifc.dat" shows the error and clears the
    // edit.
    SetCaption("errorLabel", STR_GROUP_DATA_LOCATION, 8);
    Control("directoryEdit").caption = CFString();
}
