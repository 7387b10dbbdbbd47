// The destinations page: where the sample pack and the main program go, and
// the desktop alias; Next checks and creates the folders, then starts the run.
#pragma once

#include "Page.h"

class CDestinationsPage : public CPage {
public:
    explicit CDestinationsPage(CWizard& wizard);
    void Setup() override;
    void Back() override;
    void Next() override;
    void Click(const std::string& control, int row) override;

private:
    void Arrange();
    // The trimmed, standardised, absolute folder of the field; empty after its error box.
    CFString CheckedFolder(const char* edit);
    bool MakeFolder(const CFString& path);

    bool m_isInstallSamplePack = false;
};
