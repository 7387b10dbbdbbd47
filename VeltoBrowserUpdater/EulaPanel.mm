#import "EulaPanel.h"

#include "MessageBox.h"
#include "UpdaterSession.h"
#include "Strings.h"
#include "Util.h"

#include <unistd.h>

namespace {

NSButton* MakeButton(NSView* parent, NSRect frame, NSString* title, id target, SEL action)
{
    NSButton* button = [[[NSButton alloc] initWithFrame:frame] autorelease];
    [button setTitle:title];
    [button setBezelStyle:NSRoundedBezelStyle];
    [button setTarget:target];
    [button setAction:action];
    [parent addSubview:button];
    return button;
}

} // namespace

@implementation EulaPanel

- (id)initWithSession:(UpdaterSession*)run
{
    self = [super initWithContentRect:NSMakeRect(0, 0, 560, 420)
                            styleMask:NSTitledWindowMask
                              backing:NSBackingStoreBuffered
                                defer:NO];
    if (!self)
        return nil;
    session = run;
    [self setTitle:zel::strings.Get(zel::STR_GROUP_UPDATE, 0).ToNSString()];
    NSView* content = [self contentView];
    NSScrollView* scroll = [[[NSScrollView alloc] initWithFrame:NSMakeRect(20, 90, 520, 310)] autorelease];
    [scroll setHasVerticalScroller:YES];
    [scroll setBorderType:NSBezelBorder];
    eulaEdit = [[[NSTextView alloc] initWithFrame:[[scroll contentView] bounds]] autorelease];
    [eulaEdit setEditable:NO];
    [scroll setDocumentView:eulaEdit];
    [content addSubview:scroll];
    acceptCheck = MakeButton(content, NSMakeRect(20, 56, 520, 24), @"I accept the licence.", self,
                             @selector(acceptCheckClick:));
    [acceptCheck setButtonType:NSSwitchButton];
    okButton = MakeButton(content, NSMakeRect(440, 14, 100, 30), @"OK", self, @selector(okButtonClick:));
    cancelButton = MakeButton(content, NSMakeRect(330, 14, 100, 30), @"Cancel", self, @selector(cancelButtonClick:));
    return self;
}

- (BOOL)show:(const char*)text
{
    [okButton setEnabled:NO];
    [acceptCheck setState:NSOffState];
    [eulaEdit setString:[NSString stringWithUTF8String:text]];
    [self center];
    if (zel::ScriptedAnswers* script = session->script) {
        // Scripted: the panel is shown for a while (for screenshots), ticked,
        // then answered, as a user would.
        std::optional<zel::ScriptedAnswers::Licence> answer = script->NextLicence();
        [self makeKeyAndOrderFront:nil];
        if (answer && answer->accept) {
            [acceptCheck setState:NSOnState];
            [self acceptCheckClick:acceptCheck];
        }
        for (int waited = 0; answer && waited < answer->showMilliseconds; waited += 20) {
            zel::ProcessEvents();
            [self display];
            usleep(20000);
        }
        [self orderOut:nil];
        std::printf("licence: %s\n", answer && answer->accept ? "accepted" : "declined");
        std::fflush(stdout);
        return answer && answer->accept;
    }
    NSInteger result = [NSApp runModalForWindow:self];
    [self orderOut:nil];
    return result != 0;
}

- (void)acceptCheckClick:(id)sender
{
    [okButton setEnabled:[acceptCheck state] == NSOnState];
}

- (void)okButtonClick:(id)sender
{
    if ([acceptCheck state] == NSOnState)
        [NSApp stopModalWithCode:1];
}

- (void)cancelButtonClick:(id)sender
{
    if (zel::QueryBox(zel::strings.Get(zel::STR_GROUP_MESSAGES, 12)))
        [NSApp stopModalWithCode:0];
}

@end
