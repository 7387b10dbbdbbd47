// The licence panel: the text, a check box by which the user accepts it, and
// OK (enabled only while the box is ticked) and Cancel.
#import <AppKit/AppKit.h>

struct UpdaterSession;

@interface EulaPanel : NSPanel {
    NSButton* okButton;
    NSButton* cancelButton;
    NSButton* acceptCheck;
    NSTextView* eulaEdit;
    UpdaterSession* session;
}
- (id)initWithSession:(UpdaterSession*)run;
// Runs the panel modally with the UTF-8 text; YES when the user accepted.
- (BOOL)show:(const char*)text;
- (void)acceptCheckClick:(id)sender;
- (void)okButtonClick:(id)sender;
- (void)cancelButtonClick:(id)sender;
@end
