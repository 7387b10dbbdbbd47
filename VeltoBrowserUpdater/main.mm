// VeltoBrowserUpdater's entry point: the application and its window.
#import <AppKit/AppKit.h>

int main(int argc, const char* argv[])
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(200, 200, 560, 360)
                                                   styleMask:NSTitledWindowMask | NSClosableWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setTitle:@"VeltoBrowserUpdater"];
    [window makeKeyAndOrderFront:nil];
    [NSApp run];
    [window release];
    [pool release];
    return 0;
}
