#import "WizardApp.h"

#import "PageController.h"

#include "MessageBox.h"
#include "Screenshot.h"
#include "Util.h"
#include "Wizard.h"
#include "WizardScript.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <unistd.h>

namespace {

// The real alerts, folder chooser and panel.
class CCocoaHost final : public IWizardHost {
public:
    explicit CCocoaHost(WizardApp* app) : m_app(app) {}
    bool Query(const CFString& text) override { return zel::QueryBox(text); }
    void Error(const CFString& text) override { zel::ErrorBox(text); }
    void FatalAlert(const CFString& text) override
    {
        NSRunCriticalAlertPanel(@"Error", @"%@", @"OK", nil, nil, text.ToNSString());
    }
    bool ChooseFolder(const CFString& startFolder, CFString& result) override
    {
        return zel::SelectDirectory(CFString(), startFolder, result);
    }
    OverwriteAnswer RunOverwrite(COverwritePanel&) override { return static_cast<OverwriteAnswer>([m_app runOverwrite]); }
    void StartTimer(double seconds) override { [m_app startTimer:seconds]; }
    void StopTimer() override { [m_app stopTimer]; }
    void Terminate() override { [NSApp terminate:nil]; }
    CFString BundleVersion() override
    {
        NSString* version = [[[NSBundle mainBundle] infoDictionary] objectForKey:@"CFBundleVersion"];
        return version ? CFString(version) : CFString();
    }

private:
    WizardApp* m_app;
};

// The real windows behind a script: shown, refreshed and photographed as the script goes.
class CCocoaScriptFront final : public IScriptFront {
public:
    explicit CCocoaScriptFront(WizardApp* app) : m_app(app) {}
    void Refresh() override { [m_app refresh]; }
    void Screenshot(const std::string& name) override { [m_app screenshot:name]; }
    void ShowOverwrite(COverwritePanel&) override { [m_app showOverwrite:YES]; }
    void HideOverwrite() override { [m_app showOverwrite:NO]; }
    void StartTimer(double seconds) override { [m_app startTimer:seconds]; }
    void StopTimer() override { [m_app stopTimer]; }
    // The script's driver ends the program once the script is done.
    void Terminate() override {}

private:
    WizardApp* m_app;
};

} // namespace

@implementation WizardApp

- (id)initWithWizardOptions:(const WizardOptions&)options
{
    if (!(self = [super init])) return nil;
    shots = new std::string(options.shots);
    stats = new std::string(options.stats);
    installStart = lastTick = longestGap = installSeconds = stopSeconds = 0;
    if (!options.script.empty()) {
        std::ifstream in(options.script.c_str());
        transcript = new std::ofstream(options.transcript.empty() ? "/dev/stdout" : options.transcript.c_str());
        front = new CCocoaScriptFront(self);
        script = new CWizardScript(in, *transcript, front);
        for (size_t i = 0; i < options.variables.size(); ++i) script->SetVariable(options.variables[i].first, options.variables[i].second);
        host = script;
    } else {
        host = new CCocoaHost(self);
    }
    wizard = new CWizard(app(), *host);
    NSString* server = [[NSUserDefaults standardUserDefaults] stringForKey:@"StoreServer"];
    if (server) wizard->storeServer = CFString(server);
    if (script) script->Attach(*wizard);
    controllers = [[NSMutableArray alloc] init];
    std::vector<CPage*> pages = wizard->Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        PageController* controller = [[PageController alloc] initWithPage:pages[i] refreshTarget:self];
        [controllers addObject:controller];
        [controller release];
    }
    panelController = [[PageController alloc] initWithPanel:&wizard->overwrite refreshTarget:self];
    return self;
}

- (void)dealloc
{
    [self stopTimer];
    [scriptTimer invalidate];
    [controllers release];
    [panelController release];
    delete wizard;
    if (script) {
        delete script;
        delete static_cast<CCocoaScriptFront*>(front);
        delete transcript;
    } else {
        delete static_cast<CCocoaHost*>(host);
    }
    delete shots;
    delete stats;
    [super dealloc];
}

- (void)start
{
    wizard->Start();
    [[[controllers objectAtIndex:0] window] makeKeyAndOrderFront:nil];
    [self refresh];
    if (script)
        scriptTimer = [NSTimer scheduledTimerWithTimeInterval:0.05 target:self selector:@selector(step:) userInfo:nil repeats:YES];
}

- (void)refresh
{
    // Hidden windows wait: the page switch shows a page before this runs, and nothing is drawn in between.
    for (NSUInteger i = 0; i < [controllers count]; ++i)
        if ([[[controllers objectAtIndex:i] window] isVisible]) [[controllers objectAtIndex:i] refresh];
    if ([[panelController window] isVisible]) [panelController refresh];
}

- (void)step:(NSTimer*)timer
{
    try {
        const CPage* before = wizard->Current();
        double start = [NSDate timeIntervalSinceReferenceDate];
        CWizardScript::Status status = script->Step();
        if (before == &wizard->installing && wizard->Current() == &wizard->complete)
            stopSeconds = [NSDate timeIntervalSinceReferenceDate] - start;
        if (status != CWizardScript::FINISHED) return;
        [scriptTimer invalidate];
        scriptTimer = nil;
        [NSApp terminate:nil];
    } catch (const CScriptError& e) {
        *transcript << "script error: " << e.what() << std::endl;
        wizard->installing.StopInstall();
        std::exit(1);
    }
}

- (void)startTimer:(double)seconds
{
    [self stopTimer];
    installStart = [NSDate timeIntervalSinceReferenceDate];
    lastTick = 0;
    tickTimer = [NSTimer scheduledTimerWithTimeInterval:seconds target:self selector:@selector(tick:) userInfo:nil repeats:YES];
}

- (void)stopTimer
{
    [tickTimer invalidate];
    tickTimer = nil;
}

- (void)tick:(NSTimer*)timer
{
    double now = [NSDate timeIntervalSinceReferenceDate];
    if (lastTick) longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
    wizard->installing.Tick();
    if (wizard->Current() != &wizard->installing) {
        installSeconds = [NSDate timeIntervalSinceReferenceDate] - installStart;
        [self refresh];
        return;
    }
    // Only the progress page changes while the run goes on.
    for (NSUInteger i = 0; i < [controllers count]; ++i)
        if ([[controllers objectAtIndex:i] shows:&wizard->installing]) [[controllers objectAtIndex:i] refresh];
}

- (int)runOverwrite
{
    [panelController refresh];
    NSWindow* panel = [panelController window];
    [panel center];
    int answer = static_cast<int>([NSApp runModalForWindow:panel]);
    [panel orderOut:nil];
    return answer;
}

- (void)showOverwrite:(BOOL)show
{
    NSWindow* panel = [panelController window];
    if (show) {
        [panelController refresh];
        [panel center];
        [panel orderFront:nil];
        [panel display];
    } else {
        [panel orderOut:nil];
    }
}

- (void)screenshot:(const std::string&)name
{
    if (shots->empty()) return;
    [self refresh];
    for (NSUInteger i = 0; i < [[NSApp windows] count]; ++i) [[[NSApp windows] objectAtIndex:i] display];
    zel::ProcessEvents();
    usleep(300000);
    zel::SaveScreenshot(*shots + "/" + name + ".png");
}

- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender
{
    wizard->installing.ApplicationShouldTerminate();
    if (!stats->empty()) {
        std::ofstream out(stats->c_str());
        out << "install_seconds " << installSeconds << "\nlongest_tick_gap_ms " << longestGap * 1000 << "\nstop_to_abort_ms "
            << stopSeconds * 1000 << "\n";
    }
    return NSTerminateNow;
}

@end
