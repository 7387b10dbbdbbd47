/*
 * The progress page runs the install. BeginInstall starts the worker through m_wizard.progress and
 * a timer. Each Tick polls the worker's state, relays a pending overwrite question to the modal
 * panel and hands the answer back. When the run is done, Tick shows the completion page in its
 * success or abort form. ShouldClose holds the progress suspend mutex during the quit question, so
 * the worker's next checkpoint waits for the answer.
 */
#include "ProgressPage.h"

#include "Strings.h"
#include "Wizard.h"

#include <mutex>

CProgressPage::CProgressPage(CWizard& wizard) : CPage(wizard, "Progress")
{
    for (const char* name : {"backButton", "nextButton", "label1", "label2", "progressBar", "progressLabel"}) Control(name);
    Control("label1").heading = true;
}

void CProgressPage::Setup()
{
    CPage::Setup();
    Control("backButton").visible = false;
    SetCaption("nextButton", STR_GROUP_INSTALLING, 1);
    SetCaption("label1", STR_GROUP_INSTALLING, 2);
    SetCaption("label2", STR_GROUP_INSTALLING, 3);
    Control("progressLabel").caption = CFString();
}

void CProgressPage::BeginInstall()
{
    // Any earlier run is ended first, so only one worker and one timer are ever active.
    StopInstall();
    CControl& bar = Control("progressBar");
    // The bar stays indeterminate until the worker reports a total.
    bar.max = bar.value = 0;
    bar.indeterminate = true;
    bar.animating = true;
    m_wizard.progress.Begin(m_wizard.app);
    m_running = true;
    m_wizard.host.StartTimer(TICK_SECONDS);
}

void CProgressPage::StopInstall()
{
    Control("progressBar").animating = false;
    m_wizard.progress.Stop();
    // The timer is stopped only if it was started here.
    if (m_running) m_wizard.host.StopTimer();
    m_running = false;
}

void CProgressPage::Tick()
{
    if (!m_running) return;
    CInstallProgress::State state = m_wizard.progress.Poll();
    CControl& bar = Control("progressBar");
    // The switch happens once: while state.max is 0 the bar keeps animating without a value.
    if (bar.indeterminate && state.max > 0) {
        bar.max = state.max;
        bar.value = state.pos;
        bar.indeterminate = false;
    }
    bar.value = state.pos;
    CFString fileName;
    if (m_wizard.progress.TakeQuestion(fileName)) {
        m_wizard.overwrite.Show(fileName);
        // RunOverwrite is modal, so the next Tick waits until the panel is answered.
        m_wizard.progress.Answer(m_wizard.host.RunOverwrite(m_wizard.overwrite));
    }
    if (!state.done) return;
    StopInstall();
    if (state.success) {
        m_wizard.complete.SetupForSuccess();
    } else {
        // An empty error, as with a cancel, shows no alert before the abort page.
        if (state.error.Length()) m_wizard.host.Error(state.error);
        m_wizard.complete.SetupForAbort();
    }
    m_wizard.Show(m_wizard.complete);
}

void CProgressPage::Next()
{
    ShouldClose();
}

bool CProgressPage::ShouldClose()
{
    bool quit;
    {
        // The worker waits at its next checkpoint while the question is open.
        std::lock_guard<std::mutex> pause(m_wizard.progress.Suspend());
        quit = m_wizard.host.Query(strings.Get(STR_GROUP_MESSAGES, 5));
    }
    if (!quit) return false;
    StopInstall();
    m_wizard.complete.SetupForAbort();
    // The page switch closes this window.
    m_wizard.Show(m_wizard.complete);
    return false;
}

bool CProgressPage::ApplicationShouldTerminate()
{
    // The worker is stopped before the program is allowed to end.
    StopInstall();
    return true;
}
