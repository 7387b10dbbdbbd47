// Time stamps as the program stores and shows them: "YYYY-MM-DD hh:mm:ss", local time.
#pragma once

#include "CString.h"

namespace zel {

// The UTC file time in local time; empty when it cannot be converted.
CString FormatFileTime(const FILETIME& utc);
CString NowText();
// True for "%d-%d-%d %d:%d:%d" with every field in range (the day is not
// checked against the month).
bool IsValidDateTimeText(const CString& text);

} // namespace zel
