#import <AppKit/AppKit.h>

#include "MessageBox.h"
#include "MessageTable.h"

namespace zel {

bool QueryBox(const CFString& text)
{
    AlertTexts words = GetAlertTexts();
    NSInteger answer = NSRunAlertPanel(words.confirmationTitle.ToNSString(), @"%@", words.yes.ToNSString(),
                                       words.no.ToNSString(), nil, text.ToNSString());
    return answer == NSAlertDefaultReturn;
}

void ErrorBox(const CFString& text)
{
    AlertTexts words = GetAlertTexts();
    NSRunCriticalAlertPanel(words.errorTitle.ToNSString(), @"%@", @"OK", nil, nil, text.ToNSString());
}

} // namespace zel
