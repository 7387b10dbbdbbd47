// The data-location page: the folder that holds "ifc.dat", when it is not beside the program.
#pragma once

#include "Page.h"

class CDataLocationPage : public CPage {
public:
    explicit CDataLocationPage(CWizard& wizard);
    void Setup() override;
    void Back() override;
    void Next() override;
    void Click(const std::string& control, int row) override;
};
