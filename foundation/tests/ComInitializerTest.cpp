/*
 * Tests that CComInitializer balances each successful CoInitializeEx with a CoUninitialize, and
 * leaves a thread's COM alone when its own call is refused. Each check runs on a fresh thread, so
 * the test runner's COM state cannot affect it. StillInitialized probes that state by trying to
 * initialise again.
 */
#include "ComInitializer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

DWORD WINAPI RunCheck(void* check)
{
    (*static_cast<std::function<void()>*>(check))();
    return 0;
}

// Runs the check on a thread of its own, which starts without COM.
void OnNewThread(std::function<void()> check)
{
    // check is passed by address. Waiting for the thread keeps it alive until the check has run.
    HANDLE thread = CreateThread(nullptr, 0, RunCheck, &check, 0, nullptr);
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

// S_FALSE while COM is still initialised on the thread, S_OK when it was not.
HRESULT StillInitialized(DWORD model)
{
    // A repeat call gives S_FALSE when COM is already up in that model and S_OK when it is not.
    // Either success is undone at once.
    HRESULT again = CoInitializeEx(nullptr, model);
    if (SUCCEEDED(again)) CoUninitialize();
    return again;
}

} // namespace

TEST(ComInitializerTest, ARefusedInitialisationLeavesTheThreadsComAlone)
{
    OnNewThread([] {
        ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        {
            CComInitializer apartment(COINIT_APARTMENTTHREADED);
            EXPECT_EQ(RPC_E_CHANGED_MODE, apartment.Result());
            EXPECT_FALSE(apartment.Succeeded());
        }
        EXPECT_EQ(S_FALSE, StillInitialized(COINIT_MULTITHREADED));
        CoUninitialize();
    });
}

TEST(ComInitializerTest, SuccessfulInitialisationsAreBalanced)
{
    OnNewThread([] {
        {
            CComInitializer outer;
            EXPECT_EQ(S_OK, outer.Result());
            {
                CComInitializer inner;
                EXPECT_EQ(S_FALSE, inner.Result());
                EXPECT_TRUE(inner.Succeeded());
            }
            EXPECT_EQ(S_FALSE, StillInitialized(COINIT_APARTMENTTHREADED));
        }
        EXPECT_EQ(S_OK, StillInitialized(COINIT_APARTMENTTHREADED));
    });
}
