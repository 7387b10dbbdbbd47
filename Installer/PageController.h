// The AppKit controller over one page model (or the overwrite panel): builds
// the window in code from the page's layout, shows the model's state, and hands
// every button, box and close to the model.
#import <AppKit/AppKit.h>

#include "BasePage.h"

#include <string>
#include <utility>
#include <vector>

class CControlSet;
class CPage;
class COverwritePanel;

// The page window as the page switch handles it.
class CCocoaWindow final : public IPageWindow {
public:
    explicit CCocoaWindow(NSWindow* window) : m_window(window) {}
    PageFrame Frame() const override;
    void SetFrame(const PageFrame& frame) override;
    void MakeKeyAndOrderFront() override { [m_window makeKeyAndOrderFront:nil]; }
    void Close() override { [m_window close]; }
    void Center() override { [m_window center]; }

private:
    NSWindow* m_window;
};

@interface PageController : NSObject {
    CControlSet* controls;
    CPage* page;
    COverwritePanel* panel;
    NSWindow* window;
    CCocoaWindow* cocoaWindow;
    std::vector<std::pair<std::string, NSView*> >* views;
    // Sent after every event, so that every window follows its model.
    id refreshTarget;
}
- (id)initWithPage:(CPage*)aPage refreshTarget:(id)target;
- (id)initWithPanel:(COverwritePanel*)aPanel refreshTarget:(id)target;
- (NSWindow*)window;
// Model to views.
- (void)refresh;
- (BOOL)shows:(const CPage*)aPage;
// Views to model: typed texts, check boxes, radio rows.
- (void)pull;
@end
