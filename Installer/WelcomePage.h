// The welcome page: the product's name and what the program will do.
#pragma once

#include "Page.h"

class CWelcomePage : public CPage {
public:
    explicit CWelcomePage(CWizard& wizard);
    void Setup() override;
    void Back() override;
    void Next() override;
};
