/*
 * Fills the formats page from the application's sound and patch names and keeps the ticks in step
 * with the application's selection. Setup builds one cell per format, then UpdateCheckState
 * derives every tick and UpdateControlEnabled locks the cells that a ticked patch needs. Click
 * writes each change back to the application and reruns both updates where other cells can change.
 * Next requires at least one tick before moving to the destinations page.
 */
#include "FormatsPage.h"

#include "Strings.h"
#include "Wizard.h"

#include <algorithm>

CFormatsPage::CFormatsPage(CWizard& wizard) : CPage(wizard, "Formats")
{
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "label3", "soundBox", "soundMetrics", "patchBox",
                             "patchMetrics", "label4", "utilityBox", "utilityMetrics", "installAllCheck", "korvidCheck",
                             "korvidImage", "label5"})
        Control(name);
    Control("label1").heading = true;
}

void CFormatsPage::Setup()
{
    CPage::Setup();
    CApplication& app = m_wizard.app;
    SetCaption("backButton", STR_GROUP_FORMATS, 1);
    SetCaption("nextButton", STR_GROUP_FORMATS, 2);
    SetCaption("label1", STR_GROUP_FORMATS, 4);
    SetCaption("label2", STR_GROUP_FORMATS, 5);
    SetCaption("label3", STR_GROUP_FORMATS, 6);
    SetCaption("soundBox", STR_GROUP_FORMATS, 7);
    SetCaption("patchBox", STR_GROUP_FORMATS, 8);
    SetCaption("label4", STR_GROUP_FORMATS, 9);
    SetCaption("installAllCheck", STR_GROUP_FORMATS, 10);
    SetCaption("korvidCheck", STR_GROUP_FORMATS, 11);
    SetCaption("label5", STR_GROUP_FORMATS, 12);
    // The note and the image both open the product page.
    Control("label5").url = Control("korvidImage").url = m_wizard.ProductPage();

    struct Rows {
        const char* box;
        const char* matrix;
        const std::vector<CFString>& names;
    };
    // The matrices are rebuilt on every Setup, so their cells always match the application's
    // current names.
    for (const Rows& rows : {Rows{"soundBox", "soundMetrics", app.soundNames}, Rows{"patchBox", "patchMetrics", app.patchNames}}) {
        CControl& matrix = Control(rows.matrix);
        matrix.cells.clear();
        for (const CFString& name : rows.names) {
            CControl cell;
            cell.caption = name;
            matrix.cells.push_back(cell);
        }
        // A list without formats takes no room, and the note on paired formats goes with it.
        Control(rows.box).visible = !rows.names.empty();
        if (rows.names.empty()) Control("label3").caption = CFString();
    }
    UpdateCheckState();
    UpdateControlEnabled();
}

void CFormatsPage::Click(const std::string& control, int row)
{
    CApplication& app = m_wizard.app;
    if (control == "installAllCheck") {
        // All changes every tick and disables the lists, so both updates rerun.
        app.installAll = Control(control).on;
        UpdateCheckState();
        UpdateControlEnabled();
    } else if (control == "korvidCheck") {
        app.installMainProgram = Control(control).on;
    } else if (control == "soundMetrics") {
        // A sound tick changes no other cell, so no update runs; rows outside the list are
        // ignored.
        if (row >= 0 && row < static_cast<int>(app.soundNames.size())) app.SetSoundSelected(row, Control(control).cells[row].on);
    } else if (control == "patchMetrics") {
        // A patch tick can tick or free its paired sound, so both updates rerun.
        if (row >= 0 && row < static_cast<int>(app.patchNames.size())) app.SetPatchSelected(row, Control(control).cells[row].on);
        UpdateCheckState();
        UpdateControlEnabled();
    }
}

void CFormatsPage::UpdateCheckState()
{
    CApplication& app = m_wizard.app;
    std::vector<CControl>& sounds = Control("soundMetrics").cells;
    std::vector<CControl>& patches = Control("patchMetrics").cells;
    // marked holds the sounds ticked only because a selected patch needs them; for example, a
    // selected patch paired with "#3" marks the sound whose number is "#3".
    std::vector<bool> marked(sounds.size(), false);
    for (size_t p = 0; p < patches.size(); ++p) {
        patches[p].on = app.PatchSelected(static_cast<int>(p)) || app.installAll;
        const CFString pair = app.PatchPairNumber(static_cast<int>(p));
        // A patch ticked only through All marks no sound; only a patch's own selection with a pair
        // does.
        if (!app.PatchSelected(static_cast<int>(p)) || !pair.Length()) continue;
        auto found = std::find(app.soundNumbers.begin(), app.soundNumbers.end(), pair);
        if (found != app.soundNumbers.end()) marked[found - app.soundNumbers.begin()] = true;
    }
    for (size_t s = 0; s < sounds.size(); ++s)
        sounds[s].on = app.SoundSelected(static_cast<int>(s)) || app.installAll || marked[s];
    Control("installAllCheck").on = app.installAll;
    Control("korvidCheck").on = app.installMainProgram;
}

void CFormatsPage::UpdateControlEnabled()
{
    CApplication& app = m_wizard.app;
    // While All is on, whole lists are disabled and no per-cell lock is needed.
    const bool single = !Control("installAllCheck").on;
    for (const char* name : {"soundMetrics", "patchMetrics", "utilityMetrics", "label3"}) Control(name).enabled = single;
    if (!single) return;
    std::vector<CControl>& sounds = Control("soundMetrics").cells;
    std::vector<CControl>& patches = Control("patchMetrics").cells;
    for (size_t p = 0; p < patches.size(); ++p) {
        const CFString pair = app.PatchPairNumber(static_cast<int>(p));
        if (!pair.Length()) continue;
        for (size_t s = 0; s < sounds.size(); ++s)
            if (app.soundNumbers[s] == pair) sounds[s].enabled = !patches[p].on;
    }
}

void CFormatsPage::Next()
{
    // Any single tick on either list, All or the main program is enough to go on; otherwise an
    // error message is shown.
    bool any = Control("installAllCheck").on || Control("korvidCheck").on;
    for (const char* matrix : {"soundMetrics", "patchMetrics"})
        for (const CControl& cell : Control(matrix).cells) any = any || cell.on;
    if (any) m_wizard.Show(m_wizard.destinations);
    else m_wizard.host.Error(strings.Get(STR_GROUP_MESSAGES, 11));
}
