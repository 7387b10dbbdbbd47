// The updater's window: the progress text and bar, and Cancel. Once it is on
// screen it runs the whole update and then ends the application.
#import <AppKit/AppKit.h>

@class EulaPanel;
struct UpdaterSession;

@interface MainWindow : NSWindow {
    NSTextField* label;
    NSProgressIndicator* progressBar;
    EulaPanel* eulaPanel;
    NSButton* cancelButton;
    BOOL canceled;
    UpdaterSession* session;
}
- (id)initWithPanel:(EulaPanel*)panel session:(UpdaterSession*)run;
- (void)awakeFromNib;
// The notification, or the timer that stands in for it.
- (void)windowDidUpdate:(id)notificationOrTimer;
- (void)cancelButtonClick:(id)sender;
- (void)terminate;
@end
