// The model of one wizard page: its controls by outlet name, in the order they
// are shown, and its events. Pages are shown only through
// CApplication::SetCurrentController, which sends Setup first.
#pragma once

#include "BasePage.h"
#include "ControlSet.h"

#include <string>

class CWizard;

class CPage : public CBasePage, public CControlSet {
public:
    CPage(CWizard& wizard, const char* name);

    // The window title: "Velto Installer " and the bundle version.
    void Setup() override;
    IPageWindow& Window() override { return *m_window; }
    void SetWindow(IPageWindow& window) { m_window = &window; }

    virtual void Back() {}
    virtual void Next() {}
    // The window's close button; true lets the window close.
    virtual bool ShouldClose();
    // Any other control: a button, a check box (its state already toggled), a radio or matrix row.
    virtual void Click(const std::string& control, int row) {}

    // The completion page, shown after a Yes to the quit question; may be unset.
    class CCompletePage* completeController = nullptr;

protected:
    CWizard& m_wizard;

private:
    IPageWindow* m_window = nullptr;
};
