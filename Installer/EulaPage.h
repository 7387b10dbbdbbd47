// The licence page: Next only while the licence is accepted.
#pragma once

#include "Page.h"

class CEulaPage : public CPage {
public:
    explicit CEulaPage(CWizard& wizard);
    void Setup() override;
    void Next() override;
    void Click(const std::string& control, int row) override;
};
