/*
 * The model of the overwrite panel. The constructor registers its six controls, Show fills the
 * captions from the overwrite string group for one file name before each question, and Press turns
 * the pressed button into an answer.
 */
#include "OverwritePanel.h"

#include "FormatString.h"
#include "Strings.h"
#include "WizardHost.h"

COverwritePanel::COverwritePanel(IWizardHost& host) : CControlSet("Overwrite"), m_host(host)
{
    // Control is called only for its side effect, registering each control in this order.
    for (const char* name : {"label1", "label2", "yesButton", "yesToAllButton", "noButton", "abortButton"}) Control(name);
}

void COverwritePanel::Show(const CFString& fileName)
{
    SetCaption("yesButton", STR_GROUP_OVERWRITE, 1);
    SetCaption("yesToAllButton", STR_GROUP_OVERWRITE, 2);
    SetCaption("noButton", STR_GROUP_OVERWRITE, 3);
    SetCaption("abortButton", STR_GROUP_OVERWRITE, 4);
    m_title = strings.Get(STR_GROUP_OVERWRITE, 5);
    Control("label1").caption = FormatString(strings.Get(STR_GROUP_OVERWRITE, 6), fileName);
    SetCaption("label2", STR_GROUP_OVERWRITE, 7);
}

bool COverwritePanel::Press(const std::string& button, OverwriteAnswer& answer)
{
    if (button == "yesButton") answer = OVERWRITE_YES;
    else if (button == "yesToAllButton") answer = OVERWRITE_YES_TO_ALL;
    else if (button == "noButton") answer = OVERWRITE_NO;
    else if (button == "abortButton" && m_host.Query(strings.Get(STR_GROUP_MESSAGES, 5))) answer = OVERWRITE_CANCEL;
    else return false;
    return true;
}
