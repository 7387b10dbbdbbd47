// The first page: English or Japanese; then the pack beside the program, or the data-location page.
#pragma once

#include "Page.h"

class CLanguagePage : public CPage {
public:
    explicit CLanguagePage(CWizard& wizard);
    void Next() override;
    bool ShouldClose() override;
};
