// The wizard: its pages, the overwrite panel, and what they share (the
// application object, the host that answers for the world outside, the install
// run's progress and the store's addresses).
#pragma once

#include "Application.h"
#include "CompletePage.h"
#include "DataLocationPage.h"
#include "EulaPage.h"
#include "FormatsPage.h"
#include "DestinationsPage.h"
#include "InstallProgress.h"
#include "LanguagePage.h"
#include "OverwritePanel.h"
#include "ProgressPage.h"
#include "WelcomePage.h"
#include "WizardHost.h"

#include <vector>

class CWizard {
public:
    // The store's web server unless a setting names another.
    static constexpr const char* DEFAULT_STORE_SERVER = "http://www.quindlane.net";

    CWizard(CApplication& application, IWizardHost& wizardHost);
    CWizard(const CWizard&) = delete;
    CWizard& operator=(const CWizard&) = delete;

    // Shows the language page, the first one.
    void Start();
    void Show(CPage& page) { app.SetCurrentController(page); }
    CPage* Current() const { return static_cast<CPage*>(app.CurrentController()); }
    std::vector<CPage*> Pages();

    // Loads the setting file; its failure is shown and ends the program (false).
    bool LoadPack(const CFString& path);
    CFString StoreHomePage() const { return storeServer + "/"; }
    CFString ProductPage() const { return storeServer + "/korvid"; }

    CApplication& app;
    IWizardHost& host;
    CFString storeServer = DEFAULT_STORE_SERVER;
    CInstallProgress progress;

    CLanguagePage language;
    CDataLocationPage dataLocation;
    CWelcomePage welcome;
    CEulaPage eula;
    CFormatsPage formats;
    CDestinationsPage destinations;
    CProgressPage installing;
    CCompletePage complete;
    COverwritePanel overwrite;
};
