// What the wizard's pages need of the world outside their windows: the alert
// boxes, the folder chooser, the overwrite panel's modal run, the workspace and
// the end of the program. AppKit answers in the program; a script answers in tests.
#pragma once

#include "CFString.h"
#include "InstallPage.h"

class COverwritePanel;

class IWizardHost {
public:
    // The quit and overwrite questions: true for Yes.
    virtual bool Query(const CFString& text) = 0;
    virtual void Error(const CFString& text) = 0;
    // A critical alert with fixed English words, for when the message table is not loaded.
    virtual void FatalAlert(const CFString& text) = 0;
    // True with the chosen folder in result when the user confirms.
    virtual bool ChooseFolder(const CFString& startFolder, CFString& result) = 0;
    // Runs the panel modally; its buttons end the run through COverwritePanel::Press.
    virtual OverwriteAnswer RunOverwrite(COverwritePanel& panel) = 0;
    // The progress page's repeating timer: it sends CProgressPage::Tick until stopped.
    virtual void StartTimer(double seconds) = 0;
    virtual void StopTimer() = 0;
    virtual void Terminate() = 0;
    // The main bundle's "CFBundleVersion".
    virtual CFString BundleVersion() = 0;

protected:
    ~IWizardHost() = default;
};
