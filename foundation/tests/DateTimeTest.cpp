/*
 * Checks that zel::FormatFileTime turns a UTC FILETIME into local "YYYY-MM-DD hh:mm:ss" text, and
 * returns empty text for a value it cannot convert. Checks that NowText gives a stamp that
 * IsValidDateTimeText accepts, and shows which fields that validator range-checks. FileTimeOf
 * builds the inputs from calendar fields.
 */
#include "DateTime.h"

#include <gtest/gtest.h>

namespace {

// Builds a UTC FILETIME through a zero-initialised SYSTEMTIME, so the milliseconds and weekday
// stay 0.
FILETIME FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

} // namespace

// The test runner pins TZ to Asia/Tokyo (UTC+9, no daylight saving).
TEST(DateTimeTest, FormatFileTimeInLocalTime)
{
    // The UTC+9 offset moves 03:04:05 to 12:04:05 on the same day.
    EXPECT_EQ(CString(L"2024-01-02 12:04:05"), zel::FormatFileTime(FileTimeOf(2024, 1, 2, 3, 4, 5)));
    // Adding 9 hours to 23:59:59 on the last day of 1999 carries into the next day, month and
    // year.
    EXPECT_EQ(CString(L"2000-01-01 08:59:59"), zel::FormatFileTime(FileTimeOf(1999, 12, 31, 23, 59, 59)));
    // A July date still shifts by exactly 9 hours, which shows no daylight-saving hour is added.
    EXPECT_EQ(CString(L"2024-07-01 09:00:00"), zel::FormatFileTime(FileTimeOf(2024, 7, 1, 0, 0, 0)));
}

TEST(DateTimeTest, FormatFileTimeThatCannotConvertIsEmpty)
{
    // The largest possible FILETIME is beyond what the conversion accepts.
    FILETIME invalid = {0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(CString(L""), zel::FormatFileTime(invalid));
}

TEST(DateTimeTest, NowTextIsAValidStamp)
{
    CString now = zel::NowText();
    // 4+1+2+1+2+1+2+1+2+1+2 = 19 characters, so each field is zero-padded.
    EXPECT_EQ(19, now.GetLength());
    EXPECT_TRUE(zel::IsValidDateTimeText(now)) << now.GetString();
}

TEST(DateTimeTest, IsValidDateTimeText)
{
    struct {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"2024-01-02 03:04:05", true},
        {L"2024-02-31 00:00:00", true}, // the day is not checked against the month
        {L"1-1-1 0:0:0", true},
        {L"9999-12-31 23:59:59", true},
        {L"2024-01-02 24:00:00", false},
        {L"2024-01-02 23:60:00", false},
        {L"2024-01-02 23:59:60", false},
        {L"2024-01-02 23:59", false},
        {L"0-01-02 00:00:00", false},
        {L"10000-01-02 00:00:00", false},
        {L"2024-13-02 00:00:00", false},
        {L"2024-00-02 00:00:00", false},
        {L"2024-01-32 00:00:00", false},
        {L"2024-01-02 -1:00:00", false},
        {L"", false},
        {L"garbage", false},
    };
    // The cases show that padding is optional and that the year must be 1–9999, the month 1–12,
    // the day 1–31, the hour 0–23, and the minute and second 0–59.
    for (const auto& c : cases) EXPECT_EQ(c.valid, zel::IsValidDateTimeText(c.text)) << c.text;
}
