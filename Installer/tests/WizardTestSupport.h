// The wizard's model driven by a script, over a generated pack.
#pragma once

#include "InstallerTestSupport.h"

#include <string>

class CWizard;

class CWizardTest : public CInstallerTest {
public:
    // With packBesideProgram, "ifc.dat" lies two folders above the bundle.
    explicit CWizardTest(bool packBesideProgram = true);
    // Runs the script from the language page on; the transcript, ending with the script's error if any.
    std::string Run(const std::string& script);
    // Runs the script and then test on the wizard before it goes away.
    std::string Run(const std::string& script, const std::function<void(CWizard&)>& test);
};

// Lines of text that hold needle.
std::vector<std::string> LinesWith(const std::string& text, const std::string& needle);
