/*
 * Tests CStatusProgressDialog by giving it jobs that read and drive the open dialog, then checking
 * the result, the failure and cancel flags, and the kept messages after DoModal. The job runs
 * while the dialog window exists and while the dialog's thread keeps handling messages, so it can
 * post messages, query controls and wait on dialog state with WaitUntil. DoModal returns only once
 * the job is done, and the window is gone by then. A WH_CALLWNDPROC hook on the test thread counts
 * the WM_SETTEXT calls sent to the status control. A subclass whose StartTimer fails covers the
 * path where the dialog cannot poll the job.
 */
#include "StatusProgressDialog.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <shlguid.h>
#include <shlobj.h>

#include <functional>
#include <memory>

namespace {

typedef CStatusProgressDialog<int> CIntDialog;

// Polls until the condition holds; false after about ten seconds, so that a
// broken dialog fails the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& condition)
{
    // 1000 tries of 10 ms give the ten-second limit; the condition is checked before the first
    // sleep, so a condition that is already true returns at once.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        ::Sleep(10);
    }
    return false;
}

CString TextOf(HWND window)
{
    return zel::GetWindowText(window);
}

TEST(StatusProgressDialogTest, ImmediateJobGivesItsResult)
{
    // The shared table is loaded in English because the caption check below compares against
    // English text taken from texts[6][0].
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    CIntDialog dialog(texts[6][0]);
    CString caption;
    // The caption is read inside the job because the window exists only while the job runs; after
    // DoModal, m_hWnd is null.
    dialog.m_job = [&] {
        caption = TextOf(dialog.m_hWnd);
        return 7;
    };
    // A job that ends on its own makes DoModal return 0.
    EXPECT_EQ(0, dialog.DoModal(nullptr));
    EXPECT_EQ(7, dialog.GetResult());
    EXPECT_FALSE(dialog.IsFailed());
    EXPECT_FALSE(dialog.IsCancelRequested());
    EXPECT_EQ(CString(L"Searching the sounds..."), caption);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(StatusProgressDialogTest, FailureMessagesComeNewestFirst)
{
    CIntDialog dialog(L"job");
    dialog.m_job = [&] {
        dialog.AddMessage(L"first");
        dialog.AddMessage(L"second");
        dialog.SetFailed(true);
        return 0;
    };
    dialog.DoModal(nullptr);
    EXPECT_TRUE(dialog.IsFailed());
    EXPECT_FALSE(dialog.IsCancelRequested());
    // Messages are joined newest first with a blank line between them, so adding "first" and then
    // "second" gives "second\n\nfirst".
    EXPECT_EQ(CString(L"second\n\nfirst"), dialog.GetMessages().GetText());
}

// How the user cancels: the message that reaches the open dialog.
struct CancelCase {
    // Used as the test-name suffix by the name generator in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    UINT message;
    WPARAM wParam;
    // When true, the message goes to the IDCANCEL button instead of the dialog window; only the
    // Escape case sets it.
    bool toButton;
};

class StatusProgressCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(StatusProgressCancel, SetsTheRequestAndWaitsForTheJob)
{
    const CancelCase& how = GetParam();
    CIntDialog dialog(L"job");
    bool openAfterCancel = false;
    dialog.m_job = [&] {
        HWND target = how.toButton ? ::GetDlgItem(dialog.m_hWnd, IDCANCEL) : dialog.m_hWnd;
        ::PostMessageW(target, how.message, how.wParam, 0);
        // If the request never arrives, the job returns early and leaves openAfterCancel false, so
        // the test fails instead of hanging.
        if (!WaitUntil([&] { return dialog.IsCancelRequested(); })) return 0;
        ::Sleep(150); // a few timer ticks: Cancel must not end the dialog
        // The window must still be visible after the request: cancelling only sets the flag and
        // waits for the job to end.
        openAfterCancel = ::IsWindowVisible(dialog.m_hWnd) != FALSE;
        // The job reports the failure itself; the cancel request alone does not set IsFailed.
        dialog.SetFailed(true);
        return 0;
    };
    dialog.DoModal(nullptr);
    EXPECT_TRUE(dialog.IsCancelRequested());
    EXPECT_TRUE(dialog.IsFailed());
    EXPECT_TRUE(openAfterCancel);
}

INSTANTIATE_TEST_SUITE_P(Ways, StatusProgressCancel,
                         ::testing::Values(CancelCase{"Button", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), false},
                                           CancelCase{"Escape", WM_KEYDOWN, VK_ESCAPE, true},
                                           CancelCase{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// With m_cancellable cleared before DoModal, the Cancel button is hidden, and neither a click nor
// the close box sets the request.
TEST(StatusProgressDialogTest, NotCancellableHidesAndIgnoresCancel)
{
    CIntDialog dialog(L"job");
    dialog.m_cancellable = false;
    bool buttonVisible = true;
    dialog.m_job = [&] {
        buttonVisible = ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDCANCEL)) != FALSE;
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ::PostMessageW(dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::Sleep(200);
        // A result of 5 shows that the job ran to its end and was not cut short by the posted
        // messages.
        return 5;
    };
    dialog.DoModal(nullptr);
    EXPECT_FALSE(buttonVisible);
    EXPECT_FALSE(dialog.IsCancelRequested());
    EXPECT_FALSE(dialog.IsFailed());
    EXPECT_EQ(5, dialog.GetResult());
}

// Counts the texts set into the status control while the dialog runs.
HWND watchedStatus = nullptr;
// These are globals because a hook procedure gets no context pointer; the test clears them before
// and after use.
std::vector<CString> statusTexts;

LRESULT CALLBACK WatchSetText(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // watchedStatus stays null until the job has looked up the control, so texts set before then
    // are not counted.
    if (code == HC_ACTION && call->message == WM_SETTEXT && call->hwnd == watchedStatus && watchedStatus)
        statusTexts.push_back(reinterpret_cast<const wchar_t*>(call->lParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(StatusProgressDialogTest, SetsAStatusTextOnlyWhenItChanges)
{
    CIntDialog dialog(L"job");
    statusTexts.clear();
    // Hooking the current thread catches the dialog's own SetWindowText calls, because DoModal
    // runs the dialog on this thread.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchSetText, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    bool shown = false;
    dialog.m_job = [&] {
        HWND status = ::GetDlgItem(dialog.m_hWnd, 1004);
        watchedStatus = status;
        // A path containing "&" checks that the text is set as given.
        dialog.SetStatusText(L"C:\\Rock & Roll\\a.wav");
        shown = WaitUntil([&] { return TextOf(status) == L"C:\\Rock & Roll\\a.wav"; });
        // Setting the same text again must send no second WM_SETTEXT; the sleep gives any pending
        // update time to arrive before "b.wav".
        dialog.SetStatusText(L"C:\\Rock & Roll\\a.wav");
        ::Sleep(200);
        dialog.SetStatusText(L"b.wav");
        shown = shown && WaitUntil([&] { return TextOf(status) == L"b.wav"; });
        return 0;
    };
    dialog.DoModal(nullptr);
    ::UnhookWindowsHookEx(hook);
    watchedStatus = nullptr;
    EXPECT_TRUE(shown);
    // Exactly two sets are expected: one for the repeated path and one for "b.wav".
    ASSERT_EQ(2u, statusTexts.size());
    EXPECT_EQ(CString(L"C:\\Rock & Roll\\a.wav"), statusTexts[0]);
    EXPECT_EQ(CString(L"b.wav"), statusTexts[1]);
}

TEST(StatusProgressDialogTest, AJobThatThrowsFailsWithAMessage)
{
    // A shared_ptr result lets the test see that a throwing job leaves the result
    // default-constructed, that is empty.
    CStatusProgressDialog<std::shared_ptr<int>> dialog(L"job");
    dialog.m_job = []() -> std::shared_ptr<int> { throw 42; };
    dialog.DoModal(nullptr);
    EXPECT_TRUE(dialog.IsFailed());
    EXPECT_FALSE(dialog.IsCancelRequested());
    EXPECT_EQ(CString(L"An unexpected exception occurred."), dialog.GetMessages().GetText());
    EXPECT_FALSE(dialog.GetResult());
}

TEST(StatusProgressDialogTest, TheJobCanUseCom)
{
    CIntDialog dialog(L"job");
    dialog.m_job = [] {
        IShellLinkW* link = nullptr;
        // This succeeds only if COM is initialised on the thread that runs the job; the HRESULT
        // itself is the job's result.
        HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                        reinterpret_cast<void**>(&link));
        if (link) link->Release();
        return static_cast<int>(hr);
    };
    dialog.DoModal(nullptr);
    EXPECT_EQ(S_OK, dialog.GetResult());
}

class NoTimerDialog : public CIntDialog {
public:
    NoTimerDialog() : CIntDialog(L"job") {}

protected:
    // Reports that the timer could not be started, which drives the dialog down its no-timer path.
    bool StartTimer() override { return false; }
};

TEST(StatusProgressDialogTest, WithoutTimerTheJobIsStoppedAndJoined)
{
    NoTimerDialog dialog;
    bool jobEnded = false;
    dialog.m_job = [&] {
        // The dialog is expected to request a stop itself when it has no timer; the job returns 1
        // only if it sees that request.
        bool stopped = WaitUntil([&] { return dialog.IsCancelRequested(); });
        jobEnded = true;
        return stopped ? 1 : 0;
    };
    dialog.DoModal(nullptr);
    // Joined: the job's result is complete when DoModal returns.
    EXPECT_TRUE(jobEnded);
    EXPECT_EQ(1, dialog.GetResult());
    EXPECT_TRUE(dialog.IsFailed());
    // Not a user's cancel: the caller shows the failure.
    EXPECT_FALSE(dialog.IsCancelRequested());
    EXPECT_EQ(CString(L"Failed to create timer."), dialog.GetMessages().GetText());
}

} // namespace
