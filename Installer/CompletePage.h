// The last page: success or abort; Finish opens what was asked and quits.
#pragma once

#include "Page.h"

class CCompletePage : public CPage {
public:
    explicit CCompletePage(CWizard& wizard);
    void Setup() override;
    void SetupForSuccess();
    void SetupForAbort();
    void Next() override;
    bool ShouldClose() override;
};
