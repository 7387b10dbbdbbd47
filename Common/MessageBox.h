// The alert boxes of both programs. Titles and answer words come from the
// running program's message table (GetAlertTexts); the text is shown exactly
// as given, never used as a format.
#pragma once

#include "CFString.h"

namespace zel {

// A modal question with Yes as the default button; true for Yes.
bool QueryBox(const CFString& text);
// A modal critical alert with the single button "OK".
void ErrorBox(const CFString& text);

} // namespace zel
