/*
 * Converts between FILETIME values and the local "YYYY-MM-DD hh:mm:ss" text form, and checks text
 * against that form field by field.
 */
#include "DateTime.h"

#include <cwchar>

namespace zel {

CString FormatFileTime(const FILETIME& utc)
{
    SYSTEMTIME universal, local;
    // A failure in either step, UTC to calendar or calendar to local, returns an empty string
    // instead of a wrong time.
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return CString();
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                local.wSecond);
    return text;
}

CString NowText()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FormatFileTime(now);
}

bool IsValidDateTimeText(const CString& text)
{
    int year, month, day, hour, minute, second;
    if (swscanf(text, L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) return false;
    // The casts to unsigned push negative fields above every upper bound. For example, a month of
    // -1 becomes 4294967295, which fails the 1 to 12 check.
    auto inRange = [](int value, unsigned low, unsigned high) {
        return static_cast<unsigned>(value) >= low && static_cast<unsigned>(value) <= high;
    };
    return inRange(year, 1, 9999) && inRange(month, 1, 12) && inRange(day, 1, 31) && inRange(hour, 0, 23) &&
           inRange(minute, 0, 59) && inRange(second, 0, 59);
}

} // namespace zel
