#import "MainWindow.h"

#import "EulaPanel.h"

#include "MessageBox.h"
#include "Screenshot.h"
#include "UpdaterSession.h"
#include "Strings.h"
#include "Util.h"

#include <cstdio>
#include <unistd.h>

@interface MainWindow (UpdateView)
- (void)showLabel:(NSString*)text;
- (void)enableCancel:(BOOL)enabled;
- (void)showIndeterminate;
- (void)stepIndeterminate;
- (void)showProgress:(double)value of:(double)total;
- (void)pump;
- (BOOL)isCanceled;
- (BOOL)showLicence:(const char*)text;
- (void)runUpdate;
@end

namespace {

// Alerts and questions go to the script when there is one.
void Report(const char* kind, const CFString& text)
{
    std::printf("%s: %s\n", kind, text.ToString().c_str());
    std::fflush(stdout);
}

// A scripted alert is shown for a moment and photographed, so the picture of
// the last one shows how the run ended.
void Photograph(NSPanel* alert, const std::string& path)
{
    [alert center];
    [alert orderFront:nil];
    [alert display];
    zel::ProcessEvents();
    usleep(300000);
    zel::SaveScreenshot(path);
    [alert orderOut:nil];
    NSReleaseAlertPanel(alert);
}

class WindowView : public zel::UpdateView {
public:
    WindowView(MainWindow* window, zel::ScriptedAnswers* script) : window_(window), script_(script) {}

    void SetLabel(const CFString& text) override { [window_ showLabel:text.ToNSString()]; }
    void EnableCancel(bool enabled) override { [window_ enableCancel:enabled]; }
    void SetIndeterminate() override { [window_ showIndeterminate]; }
    void StepIndeterminate() override { [window_ stepIndeterminate]; }
    void SetProgress(double value, double total) override { [window_ showProgress:value of:total]; }
    void ProcessEvents() override { [window_ pump]; }
    bool Canceled() const override { return [window_ isCanceled]; }
    bool ShowLicence(const std::string& text) override { return [window_ showLicence:text.c_str()]; }
    void ErrorBox(const CFString& text) override
    {
        if (!script_) {
            zel::ErrorBox(text);
            return;
        }
        Report("error", text);
        if (!script_->ShotPath().empty())
            Photograph(NSGetCriticalAlertPanel(zel::strings.Get(zel::STR_GROUP_MESSAGES, zel::STR_ID_TITLE_ERROR).ToNSString(),
                                               @"%@", @"OK", nil, nil, text.ToNSString()),
                       script_->ShotPath());
    }
    void InformationBox(const CFString& title, const CFString& text) override
    {
        if (!script_) {
            NSRunAlertPanel(title.ToNSString(), @"%@", @"OK", nil, nil, text.ToNSString());
            return;
        }
        Report("information", text);
        if (!script_->ShotPath().empty())
            Photograph(NSGetAlertPanel(title.ToNSString(), @"%@", @"OK", nil, nil, text.ToNSString()), script_->ShotPath());
    }

private:
    MainWindow* window_;
    zel::ScriptedAnswers* script_;
};

} // namespace

@implementation MainWindow

- (id)initWithPanel:(EulaPanel*)panel session:(UpdaterSession*)run
{
    self = [super initWithContentRect:NSMakeRect(0, 0, 480, 130)
                            styleMask:NSTitledWindowMask
                              backing:NSBackingStoreBuffered
                                defer:NO];
    if (!self)
        return nil;
    eulaPanel = [panel retain];
    session = run;
    [self setTitle:zel::strings.Get(zel::STR_GROUP_UPDATE, 0).ToNSString()];
    NSView* content = [self contentView];
    label = [[[NSTextField alloc] initWithFrame:NSMakeRect(20, 90, 440, 22)] autorelease];
    [label setEditable:NO];
    [label setBezeled:NO];
    [label setDrawsBackground:NO];
    [content addSubview:label];
    progressBar = [[[NSProgressIndicator alloc] initWithFrame:NSMakeRect(20, 60, 440, 20)] autorelease];
    [content addSubview:progressBar];
    cancelButton = [[[NSButton alloc] initWithFrame:NSMakeRect(360, 14, 100, 30)] autorelease];
    [cancelButton setTitle:@"Cancel"];
    [cancelButton setBezelStyle:NSRoundedBezelStyle];
    [cancelButton setTarget:self];
    [cancelButton setAction:@selector(cancelButtonClick:)];
    [cancelButton setEnabled:NO];
    [content addSubview:cancelButton];
    [self awakeFromNib];
    return self;
}

- (void)dealloc
{
    [eulaPanel release];
    [super dealloc];
}

- (void)awakeFromNib
{
    [self center];
    [label setStringValue:@""];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(windowDidUpdate:)
                                                 name:NSWindowDidUpdateNotification
                                               object:nil];
    // GNUstep posts the update notification only while events arrive; a
    // display that sends none would leave the update waiting.
    [NSTimer scheduledTimerWithTimeInterval:0.1
                                     target:self
                                   selector:@selector(windowDidUpdate:)
                                   userInfo:nil
                                    repeats:YES];
}

- (void)windowDidUpdate:(id)notificationOrTimer
{
    static bool firstUpdate = true;
    // Ordering the window front posts the notification before the event loop
    // runs; the application can end itself only from inside the loop.
    if (!firstUpdate || ![self isVisible] || ![NSApp isRunning])
        return;
    firstUpdate = false;
    if ([notificationOrTimer isKindOfClass:[NSTimer class]])
        [notificationOrTimer invalidate];
    [self runUpdate];
}

- (void)runUpdate
{
    canceled = NO;
    [NSApp activateIgnoringOtherApps:YES];
    WindowView view(self, session->script);
    zel::UpdateOutcome outcome = zel::RunUpdate(zel::globals(), view, *session->environment);
    if (session->script) {
        static const char* NAMES[] = {"updated", "failed", "canceled", "declined"};
        std::printf("outcome: %s\n", NAMES[static_cast<int>(outcome)]);
        std::fflush(stdout);
    }
    [self terminate];
}

- (void)cancelButtonClick:(id)sender
{
    if (canceled)
        return;
    bool yes;
    if (zel::ScriptedAnswers* script = session->script) {
        std::optional<bool> answer = script->NextQuery();
        yes = answer && *answer;
        Report("query", zel::strings.Get(zel::STR_GROUP_MESSAGES, 12) + (yes ? " yes" : " no"));
    } else {
        yes = zel::QueryBox(zel::strings.Get(zel::STR_GROUP_MESSAGES, 12));
    }
    if (yes)
        canceled = YES;
}

- (void)terminate
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [NSApp terminate:self];
}

- (void)showLabel:(NSString*)text
{
    [label setStringValue:text];
}

- (void)enableCancel:(BOOL)enabled
{
    [cancelButton setEnabled:enabled];
}

- (void)showIndeterminate
{
    [progressBar setIndeterminate:YES];
}

- (void)stepIndeterminate
{
    [progressBar animate:nil];
}

- (void)showProgress:(double)value of:(double)total
{
    [progressBar setIndeterminate:NO];
    [progressBar setMinValue:0];
    [progressBar setMaxValue:total];
    [progressBar setDoubleValue:value];
}

- (void)pump
{
    zel::ProcessEvents();
    [self display];
    // A scripted Cancel is a click on the button while it can be clicked.
    zel::ScriptedAnswers* script = session->script;
    if (script && !script->CancelAt().empty() && [cancelButton isEnabled]
        && [[label stringValue] hasPrefix:[NSString stringWithUTF8String:script->CancelAt().c_str()]]) {
        script->CancelPressed();
        [self cancelButtonClick:cancelButton];
    }
}

- (BOOL)isCanceled
{
    return canceled;
}

- (BOOL)showLicence:(const char*)text
{
    return [eulaPanel show:text];
}

@end
