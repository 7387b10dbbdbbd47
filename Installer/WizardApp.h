// The program's front end: the wizard's page controllers, the timers, and
// either the real alerts and panels or, with --script, a script answering them.
#import <AppKit/AppKit.h>

#include <string>
#include <utility>
#include <vector>

class CWizard;
class CWizardScript;
class IWizardHost;
class IScriptFront;

struct WizardOptions {
    std::string script;
    std::string transcript;
    std::string shots;
    // Where to write the run's timings (install, longest gap between ticks, stop to abort page).
    std::string stats;
    std::vector<std::pair<std::string, std::string> > variables;
};

@interface WizardApp : NSObject {
    CWizard* wizard;
    IWizardHost* host;
    CWizardScript* script;
    IScriptFront* front;
    std::ofstream* transcript;
    std::string* shots;
    NSMutableArray* controllers;
    id panelController;
    NSTimer* tickTimer;
    NSTimer* scriptTimer;
    std::string* stats;
    double installStart, lastTick, longestGap, installSeconds, stopSeconds;
}
- (id)initWithWizardOptions:(const WizardOptions&)options;
- (void)start;
// Every window follows its model.
- (void)refresh;
- (void)startTimer:(double)seconds;
- (void)stopTimer;
- (int)runOverwrite;
- (void)showOverwrite:(BOOL)show;
- (void)screenshot:(const std::string&)name;
@end
