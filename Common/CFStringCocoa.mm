// The CFString members that meet Foundation and AppKit.
#import <AppKit/AppKit.h>

#include "CFString.h"

CFString::CFString(const NSString* text) : CFString()
{
    if (!text)
        return;
    std::vector<unichar> units([text length]);
    [text getCharacters:units.data() range:NSMakeRange(0, units.size())];
    CFStringAppendCharacters(text_, units.data(), static_cast<CFIndex>(units.size()));
}

NSString* CFString::ToNSString() const
{
    std::vector<unsigned short> units = GetCharacters();
    return [NSString stringWithCharacters:units.data() length:units.size()];
}

void CFString::Show() const
{
    // The text is the argument of "%@", never the format itself.
    NSRunAlertPanel(@" ", @"%@", @"OK", nil, nil, ToNSString());
}
