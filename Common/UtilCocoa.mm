// The Util functions that need AppKit and Foundation.
#import <AppKit/AppKit.h>

#include "Util.h"

namespace zel {

void ProcessEvents()
{
    NSEvent* event;
    while ((event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                       untilDate:[NSDate distantPast]
                                          inMode:NSDefaultRunLoopMode
                                         dequeue:YES]))
        [NSApp sendEvent:event];
}

bool IsPackage(const CFString& path)
{
    return [[NSWorkspace sharedWorkspace] isFilePackageAtPath:path.ToNSString()];
}

CFString BundlePath()
{
    return CFString([[NSBundle mainBundle] bundlePath]);
}

CFString ExePath()
{
    return CFString([[NSBundle mainBundle] executablePath]);
}

void AddLine(NSTextView* textView, const CFString& text)
{
    NSAttributedString* line = [[NSAttributedString alloc] initWithString:(text + "\n").ToNSString()];
    [[textView textStorage] appendAttributedString:line];
    [line release];
}

bool SelectDirectory(const CFString& title, const CFString& startFolder, CFString& result)
{
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setCanChooseFiles:NO];
    [panel setCanChooseDirectories:YES];
    if (title.Length() > 0)
        [panel setTitle:title.ToNSString()];
    if ([panel runModalForDirectory:startFolder.ToNSString() file:nil types:nil] != NSOKButton)
        return false;
    result = CFString([panel filename]);
    return true;
}

} // namespace zel
