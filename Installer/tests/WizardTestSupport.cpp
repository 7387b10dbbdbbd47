/*
 * Runs the installer wizard's model against a text script over a freshly generated pack and
 * returns what the script wrote. The constructor prepares the pack, a licence file and the bundle
 * path. Run connects a script runner and the wizard to each other, gives each page its own model
 * window, starts the wizard and then plays the script to its end.
 */
#include "WizardTestSupport.h"

#include "Wizard.h"
#include "WizardScript.h"

#include <sstream>

CWizardTest::CWizardTest(bool packBesideProgram)
{
    packgen::Write(StandardPack(), data);
    WriteFile(data + "/License.txt", "Terms of use\nSecond line \xE2\x80\x94 UTF-8");
    application.bundlePath = CFString(temp / (packBesideProgram ? "data" : "elsewhere") + "/Installer/VeltoInstaller.app");
}

std::string CWizardTest::Run(const std::string& script)
{
    return Run(script, nullptr);
}

std::string CWizardTest::Run(const std::string& script, const std::function<void(CWizard&)>& test)
{
    std::istringstream in(script);
    std::ostringstream out;
    CWizardScript runner(in, out);
    runner.SetVariable("TEMP", temp.Path());
    runner.SetVariable("HOME", home.Path());
    runner.SetVariable("DATA", data);
    CWizard wizard(application, runner);
    runner.Attach(wizard);
    std::vector<CPage*> pages = wizard.Pages();
    std::vector<CModelWindow> windows(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetWindow(windows[i]);
    wizard.Start();
    try {
        runner.RunToEnd();
    } catch (const CScriptError& e) {
        // A script error is written into the transcript instead of ending the test, so a stored
        // transcript can expect it.
        out << "script error: " << e.what() << '\n';
    }
    if (test) test(wizard);
    wizard.installing.StopInstall();
    return out.str();
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& needle)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.find(needle) != std::string::npos) lines.push_back(line);
    return lines;
}
