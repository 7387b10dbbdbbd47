/*
 * Lets the user choose where the sound pack and the main program go. Setup copies the current
 * destinations and alias choice from the application, decides whether any pack content is to be
 * installed, and lays the boxes out for that case. Next checks each enabled path, creates missing
 * folders, writes the results back to the application and starts the installing page. The pack
 * path is passed through AddFixedInstallPath both when browsed and on Next.
 */
#include "DestinationsPage.h"

#include "FormatString.h"
#include "Strings.h"
#include "Util.h"
#include "Wizard.h"

#include <algorithm>

CDestinationsPage::CDestinationsPage(CWizard& wizard) : CPage(wizard, "Destinations")
{
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "noteBox", "label3", "dirBox1", "dirEdit1",
                             "dirButton1", "dirBox2", "dirEdit2", "dirButton2", "aliasCheck"})
        Control(name);
    Control("label1").heading = true;
    // The starting positions match the layout Arrange uses when both boxes are shown.
    Control("noteBox").y = 270;
    Control("dirBox1").y = 180;
    Control("dirBox2").y = 75;
}

void CDestinationsPage::Setup()
{
    CPage::Setup();
    CApplication& app = m_wizard.app;
    SetCaption("backButton", STR_GROUP_DESTINATION, 1);
    SetCaption("nextButton", STR_GROUP_DESTINATION, 2);
    SetCaption("label1", STR_GROUP_DESTINATION, 4);
    SetCaption("label2", STR_GROUP_DESTINATION, 5);
    SetCaption("dirButton1", STR_GROUP_DESTINATION, 7);
    SetCaption("dirButton2", STR_GROUP_DESTINATION, 7);
    Control("dirEdit1").caption = app.soundDestination;
    Control("dirEdit2").caption = app.mainProgramDestination;
    SetCaption("aliasCheck", STR_GROUP_DESTINATION, 11);
    Control("aliasCheck").on = app.aliasFlag;
    SetCaption("label3", STR_GROUP_DESTINATION, 12);
    // The pack counts as installed when installAll is set or any single sound or patch is
    // selected.
    m_isInstallSamplePack = app.installAll || std::find(app.soundSelected.begin(), app.soundSelected.end(), true) != app.soundSelected.end()
        || std::find(app.patchSelected.begin(), app.patchSelected.end(), true) != app.patchSelected.end();
    Arrange();
}

void CDestinationsPage::Arrange()
{
    const bool pack = m_isInstallSamplePack, program = m_wizard.app.installMainProgram;
    // With neither part installed the layout is left as it was.
    if (!pack && !program) return;
    struct Layout {
        double box1, box2, note;
        int title1, title2;
    };
    // Both parts: pack box at 180, program box at 75, note at 270, titles 8 and 9. Only the pack:
    // pack box moves to 75, the program box and its title stay out of sight, note at 175. Only the
    // program: pack box and note are hidden and the program box at 75 takes title 10.
    const Layout layout = pack && program ? Layout{180, 75, 270, 8, 9} : pack ? Layout{75, HIDDEN_TOP, 175, 10, 0} : Layout{HIDDEN_TOP, 75, HIDDEN_TOP, 0, 10};
    Control("dirBox1").y = layout.box1;
    Control("dirBox2").y = layout.box2;
    Control("noteBox").y = layout.note;
    if (layout.title1) SetCaption("dirBox1", STR_GROUP_DESTINATION, layout.title1);
    if (layout.title2) SetCaption("dirBox2", STR_GROUP_DESTINATION, layout.title2);
    // A hidden box's edit and button are disabled as well.
    Control("dirEdit1").enabled = Control("dirButton1").enabled = pack;
    Control("dirEdit2").enabled = Control("dirButton2").enabled = program;
}

void CDestinationsPage::Back()
{
    m_wizard.Show(m_wizard.formats);
}

void CDestinationsPage::Click(const std::string& control, int)
{
    const bool first = control == "dirButton1";
    if (!first && control != "dirButton2") return;
    CControl& edit = Control(first ? "dirEdit1" : "dirEdit2");
    CFString chosen;
    if (!m_wizard.host.ChooseFolder(edit.caption, chosen)) return;
    // A browsed pack folder gets the fixed install path appended at once, so the edit shows the
    // final folder.
    edit.caption = first ? m_wizard.app.AddFixedInstallPath(chosen) : chosen;
}

CFString CDestinationsPage::CheckedFolder(const char* edit)
{
    CFString text = Control(edit).caption.Trim();
    if (!text.Length()) {
        m_wizard.host.Error(strings.Get(STR_GROUP_MESSAGES, 12));
        return CFString();
    }
    CFString path = text.StandardizingPath();
    // The path must be absolute after standardizing: "Music" is rejected. Errors return an empty
    // path, which callers test for.
    if (!path.Length() || path[0] != '/') {
        m_wizard.host.Error(strings.Get(STR_GROUP_MESSAGES, 13));
        return CFString();
    }
    return path;
}

bool CDestinationsPage::MakeFolder(const CFString& path)
{
    // An existing folder or one created with its parents both pass.
    if (zel::DirectoryExists(path) || zel::ForceDirectories(path)) return true;
    m_wizard.host.Error(FormatString(strings.Get(STR_GROUP_MESSAGES, 15), path));
    return false;
}

void CDestinationsPage::Next()
{
    CApplication& app = m_wizard.app;
    if (m_isInstallSamplePack) {
        CFString path = CheckedFolder("dirEdit1");
        if (!path.Length()) return;
        // Appending again is harmless: a browsed path already ends with the fixed path and comes
        // back unchanged.
        path = app.AddFixedInstallPath(path);
        if (!MakeFolder(path)) return;
        app.soundDestination = path;
    }
    if (app.installMainProgram) {
        CFString path = CheckedFolder("dirEdit2");
        if (!path.Length()) return;
        CFString program = path.Combine("Korvid.app");
        // An existing program in that folder needs the user's confirmation; declining keeps this
        // page shown.
        if (zel::DirectoryExists(path) && (zel::FileExists(program) || zel::DirectoryExists(program))
            && !m_wizard.host.Query(strings.Get(STR_GROUP_MESSAGES, 36)))
            return;
        if (!MakeFolder(path)) return;
        // A return on the program checks above still leaves soundDestination already updated.
        app.mainProgramDestination = path;
        app.aliasFlag = Control("aliasCheck").on;
    }
    // The installing page is made current first, then its install begins.
    m_wizard.Show(m_wizard.installing);
    m_wizard.installing.BeginInstall();
}
