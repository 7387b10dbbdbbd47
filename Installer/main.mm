// VeltoInstaller's entry point. "--script FILE" (for tests) drives the wizard
// from a script: "--transcript FILE" receives what it shows, "--shots FOLDER"
// its screenshots, "--stats FILE" the run's timings, and "--var NAME=VALUE"
// names paths for the script and transcript.
#import <AppKit/AppKit.h>

#import "WizardApp.h"

#include <cstring>
#include <fstream>

int main(int argc, const char* argv[])
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    WizardOptions options;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string value = argv[i + 1];
        if (!std::strcmp(argv[i], "--script")) options.script = value;
        else if (!std::strcmp(argv[i], "--transcript")) options.transcript = value;
        else if (!std::strcmp(argv[i], "--shots")) options.shots = value;
        else if (!std::strcmp(argv[i], "--stats")) options.stats = value;
        else if (!std::strcmp(argv[i], "--var") && value.find('=') != std::string::npos)
            options.variables.push_back(std::make_pair(value.substr(0, value.find('=')), value.substr(value.find('=') + 1)));
        else continue;
        ++i;
    }
    WizardApp* wizardApp = [[WizardApp alloc] initWithWizardOptions:options];
    [NSApp setDelegate:wizardApp];
    [wizardApp start];
    [NSApp run];
    [wizardApp release];
    [pool release];
    return 0;
}
