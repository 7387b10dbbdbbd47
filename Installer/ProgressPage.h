// The progress page: starts the install run on its worker, shows its progress
// from a timer, hands the worker's overwrite questions to the panel, and lets
// the user stop the run.
#pragma once

#include "Page.h"

class CProgressPage : public CPage {
public:
    static constexpr double TICK_SECONDS = 0.02;

    explicit CProgressPage(CWizard& wizard);
    void Setup() override;
    // Cancel: the same as the window's close button.
    void Next() override;
    // Asks whether to quit while the run pauses; Yes stops it and shows the abort page.
    bool ShouldClose() override;

    void BeginInstall();
    // Ends the run (a pending question is answered Cancel) and the timer.
    void StopInstall();
    void Tick();
    // The program is quitting from its menu: the worker ends first.
    bool ApplicationShouldTerminate();
    bool Running() const { return m_running; }

private:
    bool m_running = false;
};
