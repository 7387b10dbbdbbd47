// The formats page: a check box per sound and patch format, All, and the main program.
// A ticked patch format ticks and locks the sound format it needs.
#pragma once

#include "Page.h"

class CFormatsPage : public CPage {
public:
    explicit CFormatsPage(CWizard& wizard);
    void Setup() override;
    void Next() override;
    void Click(const std::string& control, int row) override;

private:
    void UpdateCheckState();
    void UpdateControlEnabled();
};
