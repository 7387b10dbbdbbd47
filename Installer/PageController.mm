#import "PageController.h"

#import "LinkControls.h"

#include "OverwritePanel.h"
#include "Page.h"
#include "PageLayouts.h"

PageFrame CCocoaWindow::Frame() const
{
    NSRect frame = [m_window frame];
    return PageFrame{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
}

void CCocoaWindow::SetFrame(const PageFrame& frame)
{
    [m_window setFrame:NSMakeRect(frame.x, frame.y, frame.width, frame.height) display:NO];
}

namespace {

NSTextField* MakeLabel(NSRect frame, BOOL link)
{
    NSTextField* label = link ? [[NSLinkText alloc] initWithFrame:frame] : [[NSTextField alloc] initWithFrame:frame];
    [label setEditable:NO];
    [label setSelectable:NO];
    [label setBezeled:NO];
    [label setDrawsBackground:NO];
    [[label cell] setWraps:YES];
    return label;
}

NSMatrix* MakeMatrix(NSRect frame, NSButtonType type, int rows)
{
    NSButtonCell* prototype = [[NSButtonCell alloc] init];
    [prototype setButtonType:type];
    NSMatrix* matrix = [[NSMatrix alloc] initWithFrame:frame
                                                  mode:type == NSRadioButton ? NSRadioModeMatrix : NSHighlightModeMatrix
                                             prototype:prototype
                                          numberOfRows:rows
                                       numberOfColumns:1];
    [prototype release];
    return matrix;
}

} // namespace

@implementation PageController

- (id)initWithSet:(CControlSet*)set refreshTarget:(id)target panel:(BOOL)isPanel
{
    if (!(self = [super init])) return nil;
    controls = set;
    refreshTarget = target;
    views = new std::vector<std::pair<std::string, NSView*> >;
    const WindowLayout& layout = LayoutOf(set->Name());
    NSUInteger style = NSTitledWindowMask | NSClosableWindowMask;
    NSRect content = NSMakeRect(0, 0, layout.width, layout.height);
    window = isPanel ? [[NSPanel alloc] initWithContentRect:content styleMask:style backing:NSBackingStoreBuffered defer:NO]
                     : [[NSWindow alloc] initWithContentRect:content styleMask:style backing:NSBackingStoreBuffered defer:NO];
    [window setReleasedWhenClosed:NO];
    [window setDelegate:self];
    cocoaWindow = new CCocoaWindow(window);
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        const ControlLayout& item = layout.controls[i];
        const CControl& model = set->Control(item.name);
        NSRect frame = NSMakeRect(item.x, item.y, item.width, item.height);
        NSView* view = nil;
        switch (item.kind) {
        case LABEL: view = MakeLabel(frame, NO); break;
        case LINK_TEXT: view = MakeLabel(frame, YES); break;
        case EDIT: view = [[NSTextField alloc] initWithFrame:frame]; break;
        case BUTTON:
        case CHECK: {
            NSButton* button = [[NSButton alloc] initWithFrame:frame];
            [button setButtonType:item.kind == CHECK ? NSSwitchButton : NSMomentaryPushInButton];
            if (item.kind == BUTTON) [button setBezelStyle:NSRoundedBezelStyle];
            view = button;
            break;
        }
        case RADIOS: view = MakeMatrix(frame, NSRadioButton, static_cast<int>(model.cells.size())); break;
        case CHECKS: view = MakeMatrix(frame, NSSwitchButton, 0); break;
        case BOX: {
            NSBox* box = [[NSBox alloc] initWithFrame:frame];
            [box setContentViewMargins:NSMakeSize(0, 0)];
            view = box;
            break;
        }
        case GROUP: view = [[NSView alloc] initWithFrame:frame]; break;
        case PROGRESS: view = [[NSProgressIndicator alloc] initWithFrame:frame]; break;
        case LINK_IMAGE: {
            NSLinkImage* image = [[NSLinkImage alloc] initWithFrame:frame];
            [image setImage:[NSImage imageNamed:@"NSApplicationIcon"]];
            view = image;
            break;
        }
        case MEMO: {
            NSScrollView* scroll = [[NSScrollView alloc] initWithFrame:frame];
            [scroll setHasVerticalScroller:YES];
            [scroll setBorderType:NSBezelBorder];
            NSTextView* text = [[NSTextView alloc] initWithFrame:NSMakeRect(0, 0, [scroll contentSize].width, [scroll contentSize].height)];
            [text setEditable:NO];
            [scroll setDocumentView:text];
            [text release];
            view = scroll;
            break;
        }
        }
        if ([view isKindOfClass:[NSControl class]] && item.kind != LABEL) {
            [(NSControl*)view setTag:static_cast<NSInteger>(i)];
            [(NSControl*)view setTarget:self];
            [(NSControl*)view setAction:@selector(controlClicked:)];
        }
        NSView* parent = [window contentView];
        for (size_t p = 0; p < views->size(); ++p)
            if ((*views)[p].first == item.parent) parent = [(*views)[p].second isKindOfClass:[NSBox class]] ? [(NSBox*)(*views)[p].second contentView] : (*views)[p].second;
        [parent addSubview:view];
        [view release];
        views->push_back(std::make_pair(std::string(item.name), view));
    }
    return self;
}

- (id)initWithPage:(CPage*)aPage refreshTarget:(id)target
{
    if ((self = [self initWithSet:aPage refreshTarget:target panel:NO])) {
        page = aPage;
        page->SetWindow(*cocoaWindow);
    }
    return self;
}

- (id)initWithPanel:(COverwritePanel*)aPanel refreshTarget:(id)target
{
    if ((self = [self initWithSet:aPanel refreshTarget:target panel:YES])) panel = aPanel;
    return self;
}

- (void)dealloc
{
    [window setDelegate:nil];
    [window release];
    delete cocoaWindow;
    delete views;
    [super dealloc];
}

- (NSWindow*)window
{
    return window;
}

- (BOOL)shows:(const CPage*)aPage
{
    return page == aPage;
}

- (void)refresh
{
    const WindowLayout& layout = LayoutOf(controls->Name());
    [window setTitle:controls->Title().ToNSString()];
    for (size_t i = 0; i < views->size(); ++i) {
        const ControlLayout& item = layout.controls[i];
        const CControl& model = controls->Control(item.name);
        NSView* view = (*views)[i].second;
        NSString* caption = model.caption.ToNSString();
        bool enabled = model.enabled;
        if (*item.parent) enabled = enabled && controls->Control(item.parent).enabled;
        [view setHidden:!model.visible];
        if ([view isKindOfClass:[NSControl class]]) [(NSControl*)view setEnabled:enabled];
        switch (item.kind) {
        case LABEL:
        case LINK_TEXT: {
            NSTextField* label = (NSTextField*)view;
            [label setStringValue:caption];
            [label setFont:model.heading ? [NSFont boldSystemFontOfSize:[NSFont systemFontSize]] : [NSFont systemFontOfSize:[NSFont systemFontSize]]];
            if (item.kind == LINK_TEXT) {
                [(NSLinkText*)label setURL:model.url.ToNSString()];
                [(NSLinkText*)label setShowUnderline:NO];
            }
            break;
        }
        case EDIT: [(NSTextField*)view setStringValue:caption]; break;
        case BUTTON: [(NSButton*)view setTitle:caption]; break;
        case CHECK:
            [(NSButton*)view setTitle:caption];
            [(NSButton*)view setState:model.on ? NSOnState : NSOffState];
            break;
        case RADIOS:
        case CHECKS: {
            NSMatrix* matrix = (NSMatrix*)view;
            if ([matrix numberOfRows] != static_cast<NSInteger>(model.cells.size()))
                [matrix renewRows:static_cast<NSInteger>(model.cells.size()) columns:1];
            CGFloat width = 0, height = 0;
            for (size_t row = 0; row < model.cells.size(); ++row) {
                NSButtonCell* cell = [matrix cellAtRow:static_cast<NSInteger>(row) column:0];
                [cell setTitle:model.cells[row].caption.ToNSString()];
                [cell setEnabled:enabled && model.cells[row].enabled];
                if (item.kind == CHECKS) [cell setState:model.cells[row].on ? NSOnState : NSOffState];
                NSSize size = [cell cellSize];
                width = std::max(width, size.width);
                height = std::max(height, size.height);
            }
            if (item.kind == RADIOS && !model.cells.empty()) [matrix selectCellAtRow:model.selectedRow column:0];
            if (item.kind == CHECKS && !model.cells.empty()) {
                [matrix setCellSize:NSMakeSize(width + 30, height)];
                [matrix setIntercellSpacing:NSMakeSize(0, 5)];
                [matrix sizeToCells];
                // The first row at the top of the box.
                NSRect frame = [matrix frame];
                [matrix setFrameOrigin:NSMakePoint(frame.origin.x, item.y + item.height - frame.size.height)];
            }
            [matrix setNeedsDisplay:YES];
            break;
        }
        case BOX: {
            NSBox* box = (NSBox*)view;
            [box setTitle:caption];
            [box setTitlePosition:model.caption.Length() ? NSAtTop : NSNoTitle];
            [box setFrameOrigin:NSMakePoint(item.x, model.y ? model.y : item.y)];
            break;
        }
        case PROGRESS: {
            NSProgressIndicator* bar = (NSProgressIndicator*)view;
            [bar setIndeterminate:model.indeterminate];
            [bar setMinValue:0];
            [bar setMaxValue:model.max];
            [bar setDoubleValue:model.value];
            if (model.animating) [bar startAnimation:nil];
            else [bar stopAnimation:nil];
            break;
        }
        case MEMO: {
            NSTextView* text = (NSTextView*)[(NSScrollView*)view documentView];
            if (![[text string] isEqualToString:caption]) {
                NSAttributedString* plain = [[NSAttributedString alloc] initWithString:caption];
                [[text textStorage] setAttributedString:plain];
                [plain release];
            }
            break;
        }
        case LINK_IMAGE: [(NSLinkImage*)view setURL:model.url.ToNSString()]; break;
        case GROUP: break;
        }
    }
    [[window contentView] setNeedsDisplay:YES];
}

- (void)pull
{
    const WindowLayout& layout = LayoutOf(controls->Name());
    for (size_t i = 0; i < views->size(); ++i) {
        const ControlLayout& item = layout.controls[i];
        CControl& model = controls->Control(item.name);
        NSView* view = (*views)[i].second;
        if (item.kind == EDIT) model.caption = CFString([(NSTextField*)view stringValue]);
        else if (item.kind == CHECK) model.on = [(NSButton*)view state] == NSOnState;
        else if (item.kind == RADIOS) model.selectedRow = static_cast<int>([(NSMatrix*)view selectedRow]);
        else if (item.kind == CHECKS)
            for (size_t row = 0; row < model.cells.size(); ++row)
                model.cells[row].on = [[(NSMatrix*)view cellAtRow:static_cast<NSInteger>(row) column:0] state] == NSOnState;
    }
}

- (void)controlClicked:(id)sender
{
    const ControlLayout& item = LayoutOf(controls->Name()).controls[static_cast<size_t>([sender tag])];
    [self pull];
    std::string name = item.name;
    if (panel) {
        OverwriteAnswer answer;
        if (panel->Press(name, answer)) [NSApp stopModalWithCode:answer];
    } else if (name == "nextButton") {
        page->Next();
    } else if (name == "backButton") {
        page->Back();
    } else {
        int row = item.kind == RADIOS || item.kind == CHECKS ? static_cast<int>([(NSMatrix*)sender selectedRow]) : -1;
        page->Click(name, row);
    }
    [refreshTarget refresh];
}

- (BOOL)windowShouldClose:(id)sender
{
    [self pull];
    BOOL close;
    if (panel) {
        [NSApp stopModalWithCode:panel->Close()];
        close = YES;
    } else {
        close = page->ShouldClose();
    }
    [refreshTarget refresh];
    return close;
}

@end
