// The test-only front end: drives the wizard's pages from a script, answers
// every alert, folder chooser and overwrite panel from answers the script
// queued, and writes every caption and state it sees to a transcript.
//
// Script lines (blank lines and lines starting with "#" are skipped; ${NAME}
// is replaced by a variable's value):
//   click next | click back | click CONTROL [ROW]   press a button, toggle a check box or cell, pick a radio row
//   type CONTROL TEXT                              replace a text field's contents
//   close                                          the window's close button
//   quit                                           the application menu's Quit
//   run                                            let the timer tick until the progress page is left (if not yet)
//   answer yes|no                                  the next question box's answer
//   folder PATH | folder cancel                    the next folder chooser's answer
//   overwrite BUTTON [SHOT]                        the next button pressed on the overwrite panel
//   shot NAME                                      a screenshot (front ends with windows only)
//   sleep MS                                       let the program run for a while
#pragma once

#include "BasePage.h"
#include "WizardHost.h"
#include "Workspace.h"

#include <chrono>
#include <deque>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class CControlSet;
class CPage;
class CWizard;

struct CScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a front end with real windows does for the script.
class IScriptFront {
public:
    // The views follow their models after each command.
    virtual void Refresh() = 0;
    virtual void Screenshot(const std::string& name) = 0;
    virtual void ShowOverwrite(COverwritePanel& panel) = 0;
    virtual void HideOverwrite() = 0;
    virtual void StartTimer(double seconds) = 0;
    virtual void StopTimer() = 0;
    virtual void Terminate() = 0;

protected:
    ~IScriptFront() = default;
};

// A page window without a screen, for scripts run inside tests.
class CModelWindow : public IPageWindow {
public:
    PageFrame Frame() const override { return m_frame; }
    void SetFrame(const PageFrame& frame) override { m_frame = frame; }
    void MakeKeyAndOrderFront() override { shown = true; }
    void Close() override { shown = false; }
    void Center() override { m_frame = PageFrame{400, 300, 560, 420}; }
    bool shown = false;

private:
    PageFrame m_frame{0, 0, 560, 420};
};

class CWizardScript final : public IWizardHost, public IWorkspace {
public:
    enum Status { MORE, WAITING, FINISHED };

    // Without a front, the script ticks the progress page itself.
    CWizardScript(std::istream& script, std::ostream& transcript, IScriptFront* front = nullptr);
    ~CWizardScript();
    CWizardScript(const CWizardScript&) = delete;
    CWizardScript& operator=(const CWizardScript&) = delete;
    void SetVariable(const std::string& name, const std::string& value);

    // Opens and folders go to the transcript from here on.
    void Attach(CWizard& wizard);
    // Runs the next command; WAITING while the install run must go on first.
    // Throws CScriptError for a command that cannot be done or an answer nobody queued.
    Status Step();
    // Runs the whole script, ticking the progress page while waiting (no front).
    void RunToEnd();
    bool Terminated() const { return m_terminated; }

    bool Query(const CFString& text) override;
    void Error(const CFString& text) override;
    void FatalAlert(const CFString& text) override;
    bool ChooseFolder(const CFString& startFolder, CFString& result) override;
    OverwriteAnswer RunOverwrite(COverwritePanel& panel) override;
    void StartTimer(double seconds) override;
    void StopTimer() override;
    void Terminate() override;
    CFString BundleVersion() override { return "1.0"; }
    bool OpenURL(const CFString& url) override;
    bool OpenFile(const CFString& path) override;

private:
    void Execute(const std::vector<std::string>& words, const std::string& rest);
    void Click(CPage& page, const std::vector<std::string>& words);
    void Report();
    std::vector<std::pair<std::string, std::string>> Dump(const CControlSet& set) const;
    void Write(const std::string& line);
    std::string Quote(const CFString& text) const;
    std::string Pop(std::deque<std::string>& queue, const std::string& asking);

    std::vector<std::string> m_lines;
    size_t m_next = 0;
    std::ostream& m_transcript;
    IScriptFront* m_front;
    CWizard* m_wizard = nullptr;
    std::map<std::string, std::string> m_variables;
    std::deque<std::string> m_answers, m_folders, m_presses;
    bool m_timer = false;
    bool m_terminated = false;
    bool m_waiting = false;
    std::chrono::steady_clock::time_point m_sleepUntil;
    const CPage* m_shownPage = nullptr;
    std::vector<std::pair<std::string, std::string>> m_shown;
};
