// The overwrite question, asked during the run: Yes, Yes to All, No or Cancel.
#pragma once

#include "ControlSet.h"
#include "InstallPage.h"

#include <string>

class IWizardHost;

class COverwritePanel : public CControlSet {
public:
    explicit COverwritePanel(IWizardHost& host);
    // Sets the captions for the file name.
    void Show(const CFString& fileName);
    // A button of the panel: true with the answer that ends the modal run; Cancel
    // asks first whether to quit and keeps the panel up on No.
    bool Press(const std::string& button, OverwriteAnswer& answer);
    // The panel's close button means No.
    OverwriteAnswer Close() { return OVERWRITE_NO; }

private:
    IWizardHost& m_host;
};
