// Starts the real Korvid.exe from beside this program.
#include "Files.h"
#include "Path.h"
#include "WindowUtil.h"

#include <gtest/gtest.h>

namespace {

class Process {
public:
    explicit Process(const CString& exe)
    {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        CString command = L"\"" + exe + L"\"";
        started_ = CreateProcessW(exe, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &info_);
    }
    ~Process()
    {
        if (!started_) return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Started() const { return started_; }
    // The exit code, or -1 when it has not ended within the time.
    long WaitExit(DWORD ms) const
    {
        if (WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION info_ = {};
};

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (HWND window = FindWindowW(className, title)) return window;
        Sleep(50);
    }
    return nullptr;
}

CString StaticTextOf(HWND box)
{
    CString text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (_wcsicmp(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) text = zel::GetWindowText(child);
    }
    return text;
}

} // namespace

TEST(StartTest, OneInstanceWithAMainWindowAndTheSecondIsTurnedAway)
{
    CString exe = zel::Combine(zel::ExtractFilePath(zel::ExePath()), KORVID_EXE_NAME);
    ASSERT_TRUE(zel::FileExists(exe)) << exe.GetString();

    Process first(exe);
    ASSERT_TRUE(first.Started());
    HWND main = WaitForWindow(nullptr, L"KORVID2.1", 30000);
    ASSERT_TRUE(main) << "no main window titled KORVID2.1";

    Process second(exe);
    ASSERT_TRUE(second.Started());
    HWND box = WaitForWindow(L"#32770", L"情報", 30000);
    ASSERT_TRUE(box) << "no information box from the second instance";
    // The box's window may be found before its text is in place.
    CString text;
    for (int i = 0; i < 100 && (text = StaticTextOf(box)).IsEmpty(); ++i) Sleep(50);
    EXPECT_EQ(CString(L"KORVIDは既に起動しています。"), text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, second.WaitExit(30000));
    EXPECT_TRUE(IsWindow(main));

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitExit(30000));
}
