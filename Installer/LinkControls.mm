#import "LinkControls.h"

#include "Link.h"

namespace {

void SetUnderline(NSTextField* field, int style)
{
    NSMutableAttributedString* text = [[field attributedStringValue] mutableCopy];
    [text addAttribute:NSUnderlineStyleAttributeName value:[NSNumber numberWithInt:style] range:NSMakeRange(0, [text length])];
    [field setAttributedStringValue:text];
    [text release];
}

} // namespace

@implementation NSLinkText

- (id)initWithFrame:(NSRect)frame
{
    if ((self = [super initWithFrame:frame])) {
        mLink = new CLink;
        mTrackingTag = 0;
    }
    return self;
}

- (void)dealloc
{
    delete mLink;
    [super dealloc];
}

- (void)setURL:(NSString*)url
{
    mLink->url = CFString(url);
}

- (void)setShowUnderline:(BOOL)show
{
    mLink->showUnderline = show;
}

- (void)mouseUp:(NSEvent*)event
{
    [super mouseUp:event];
    mLink->MouseUp(static_cast<int>([event clickCount]));
}

- (void)mouseEntered:(NSEvent*)event
{
    [super mouseEntered:event];
    mLink->MouseEntered();
    if (mLink->underlined) SetUnderline(self, 2);
}

- (void)mouseExited:(NSEvent*)event
{
    [super mouseExited:event];
    mLink->MouseExited();
    SetUnderline(self, 0);
}

- (void)setTrackingRect
{
    NSPoint mouse = [self convertPoint:[[self window] mouseLocationOutsideOfEventStream] fromView:nil];
    BOOL inside = [self hitTest:mouse] == self;
    if (inside) [[self window] makeFirstResponder:self];
    mTrackingTag = [self addTrackingRect:[self visibleRect] owner:self userData:NULL assumeInside:inside];
}

- (void)clearTrackingRect
{
    [self removeTrackingRect:mTrackingTag];
}

- (void)resetCursorRects
{
    [super resetCursorRects];
    [self clearTrackingRect];
    [self setTrackingRect];
    [self addCursorRect:[self visibleRect] cursor:[NSCursor pointingHandCursor]];
}

- (void)viewWillMoveToWindow:(NSWindow*)window
{
    if (window == nil && [self window] != nil) [self clearTrackingRect];
    [super viewWillMoveToWindow:window];
}

- (void)viewDidMoveToWindow
{
    [super viewDidMoveToWindow];
    if ([self window] != nil) [self setTrackingRect];
}

- (BOOL)acceptsFirstResponder
{
    return YES;
}

- (BOOL)becomeFirstResponder
{
    return YES;
}

@end

@implementation NSLinkImage

- (id)initWithFrame:(NSRect)frame
{
    if ((self = [super initWithFrame:frame])) mLink = new CLink;
    return self;
}

- (void)dealloc
{
    delete mLink;
    [super dealloc];
}

- (void)setURL:(NSString*)url
{
    mLink->url = CFString(url);
}

- (void)mouseUp:(NSEvent*)event
{
    [super mouseUp:event];
    mLink->MouseUp(static_cast<int>([event clickCount]));
}

- (void)resetCursorRects
{
    [super resetCursorRects];
    [self addCursorRect:[self visibleRect] cursor:[NSCursor pointingHandCursor]];
}

@end
