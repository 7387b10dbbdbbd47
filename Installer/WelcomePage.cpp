/*
 * Sets the welcome page's captions from the message table. Next goes to the licence page; Back
 * goes to the language or data-location page, depending on the setting path.
 */
#include "WelcomePage.h"

#include "FormatString.h"
#include "Strings.h"
#include "Wizard.h"

CWelcomePage::CWelcomePage(CWizard& wizard) : CPage(wizard, "Welcome")
{
    for (const char* name : {"backButton", "nextButton", "headLabel", "bodyLabel"}) Control(name);
    Control("headLabel").heading = true;
}

void CWelcomePage::Setup()
{
    CPage::Setup();
    SetCaption("backButton", STR_GROUP_WELCOME, 1);
    SetCaption("nextButton", STR_GROUP_WELCOME, 2);
    // The heading is a format string from the welcome group, with the product name from the words
    // group put into it.
    Control("headLabel").caption = FormatString(strings.Get(STR_GROUP_WELCOME, 4), strings.Get(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME));
    SetCaption("bodyLabel", STR_GROUP_WELCOME, 5);
}

void CWelcomePage::Back()
{
    if (m_wizard.app.settingPath == m_wizard.app.GetDefaultDatName()) m_wizard.Show(m_wizard.language);
    else m_wizard.Show(m_wizard.dataLocation);
}

void CWelcomePage::Next()
{
    m_wizard.Show(m_wizard.eula);
}
