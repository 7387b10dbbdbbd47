/*
 * Shows the licence text with a two-row accept choice. Setup starts on the second row with Next
 * disabled. Each click on the group enables Next only while the first row is selected, and Next
 * moves to the formats page only in that case.
 */
#include "EulaPage.h"

#include "Strings.h"
#include "Wizard.h"

CEulaPage::CEulaPage(CWizard& wizard) : CPage(wizard, "Licence")
{
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "eulaMemo", "radioGroup"}) Control(name);
    Control("label1").heading = true;
    Control("radioGroup").cells.resize(2);
}

void CEulaPage::Setup()
{
    CPage::Setup();
    SetCaption("backButton", STR_GROUP_LICENSE, 1);
    SetCaption("nextButton", STR_GROUP_LICENSE, 2);
    SetCaption("label1", STR_GROUP_LICENSE, 4);
    SetCaption("label2", STR_GROUP_LICENSE, 5);
    CControl& group = Control("radioGroup");
    group.cells[0].caption = strings.Get(STR_GROUP_LICENSE, 6);
    group.cells[1].caption = strings.Get(STR_GROUP_LICENSE, 7);
    // Row 1 is preselected, so the user must pick row 0 before going on.
    group.selectedRow = 1;
    Control("nextButton").enabled = false;
    Control("eulaMemo").caption = m_wizard.app.licenseText;
}

void CEulaPage::Click(const std::string& control, int)
{
    if (control == "radioGroup") Control("nextButton").enabled = Control("radioGroup").selectedRow == 0;
}

void CEulaPage::Next()
{
    if (Control("radioGroup").selectedRow == 0) m_wizard.Show(m_wizard.formats);
}
