// Starts the real Korvid.exe from beside this program.
#include "Files.h"
#include "KorvidProcess.h"
#include "Path.h"
#include "WindowUtil.h"

#include <gtest/gtest.h>

namespace {

// Looks for the window every 50 ms until it appears or ms has passed, returning nullptr on
// timeout. Only sleep time is counted, so the real wait can run longer.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (HWND window = FindWindowW(className, title)) return window;
        Sleep(50);
    }
    return nullptr;
}

} // namespace

TEST(StartTest, OneInstanceWithAMainWindowAndTheSecondIsTurnedAway)
{
    // The executable is expected in the same folder as this test program.
    CString exe = zel::Combine(zel::ExtractFilePath(zel::ExePath()), KORVID_EXE_NAME);
    ASSERT_TRUE(zel::FileExists(exe)) << exe.GetString();

    KorvidProcess first(exe);
    ASSERT_TRUE(first.Started());
    HWND main = WaitForWindow(nullptr, L"KORVID2.1", 30000);
    ASSERT_TRUE(main) << "no main window titled KORVID2.1";

    KorvidProcess second(exe);
    ASSERT_TRUE(second.Started());
    // "#32770" is the system dialog class that message boxes use. The title and the static text
    // must match the second instance's notice exactly.
    HWND box = WaitForWindow(L"#32770", L"情報", 30000);
    ASSERT_TRUE(box) << "no information box from the second instance";
    EXPECT_EQ(CString(L"KORVIDは既に起動しています。"), WaitForStaticText(box, 5000));
    // Posting IDOK closes the box as if OK were pressed. The second instance must then exit with
    // code 0 while the first main window stays open.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, second.WaitExit(30000));
    EXPECT_TRUE(IsWindow(main));

    // WM_CLOSE ends the first instance, which must also exit with code 0.
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitExit(30000));
}
