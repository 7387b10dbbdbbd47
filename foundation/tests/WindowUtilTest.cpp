/*
 * Checks that GetWindowText returns a full Unicode caption or an empty one, and that
 * ClampXToMonitor moves an x far outside the primary monitor to the edge of its work area.
 */
#include "WindowUtil.h"

#include <gtest/gtest.h>

TEST(WindowUtilTest, GetWindowText)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"KORVID 日本語", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(CString(L"KORVID 日本語"), zel::GetWindowText(window));
    SetWindowTextW(window, L"");
    EXPECT_EQ(CString(L""), zel::GetWindowText(window));
    DestroyWindow(window);
}

TEST(WindowUtilTest, ClampXToMonitor)
{
    POINT origin = {0, 0};
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT& work = info.rcWork;
    const LONG middleY = (work.top + work.bottom) / 2;

    // (10, 10) is expected to lie inside the work area, so x is returned unchanged.
    EXPECT_EQ(10, zel::ClampXToMonitor({10, 10}));
    EXPECT_EQ(work.left, zel::ClampXToMonitor({-100000, middleY}));
    // An x far to the right is clamped to work.right itself, not to work.right - 1.
    EXPECT_EQ(work.right, zel::ClampXToMonitor({100000, middleY}));
}
