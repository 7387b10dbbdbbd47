// The whole run in process: start-up, the loop and the shutdown.
#include "Application.h"
#include "CStringPrint.h"
#include "CWindowImpl.h"
#include "ComApartment.h"
#include "Editor.h"
#include "ErrorBox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A message number of the test's own above WM_APP, posted to reach the throwing handler.
const UINT WM_THROW = WM_APP + 100;

// A window whose handler lets an exception out, as a faulty command would.
class CThrowingWindow : public CWindowImpl<CThrowingWindow> {
public:
    BEGIN_MSG_MAP(CThrowingWindow)
        MESSAGE_HANDLER(WM_THROW, OnThrow)
    END_MSG_MAP()

private:
    // The exception leaves the window procedure and goes up into the message loop inside app.Run.
    LRESULT OnThrow(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("handler failed"); }
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Error boxes are captured as text and owner instead of being shown; TearDown puts the
        // earlier handler back.
        previous = SetErrorBoxHandler([this](HWND owner, const CString& text) {
            boxes.push_back(text);
            owners.push_back(owner);
        });
        // A lambda that does nothing replaces m_startUpdater for the run.
        app.m_startUpdater = [](const CString&, const CString&) {};
    }
    void TearDown() override { SetErrorBoxHandler(previous); }

    ComApartment com;
    CApplication app;
    std::vector<CString> boxes;
    std::vector<HWND> owners;
    ErrorBoxHandler previous;
};

} // namespace

TEST_F(RunTest, AnExceptionFromAHandlerEndsTheLoopWithItsBoxThenTheShutdown)
{
    CThrowingWindow thrower;
    // A message-only window: it is never shown, but the posted message is still sent to it by the
    // loop inside Run.
    ASSERT_TRUE(thrower.Create(HWND_MESSAGE));
    ::PostMessageW(thrower.m_hWnd, WM_THROW, 0, 0);

    // Run still returns 0. The box text is "Uncaught exception:" and a blank line followed by the
    // exception's what(). Afterwards the main window, the hidden window and the editor are all
    // gone.
    EXPECT_EQ(0, app.Run(SW_HIDE));

    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(CString(L"Uncaught exception:\n\nhandler failed"), boxes[0]);
    EXPECT_NE(nullptr, owners[0]);
    EXPECT_EQ(nullptr, app.GetMainWindow());
    EXPECT_FALSE(::IsWindow(app.GetHiddenWindow()));
    EXPECT_FALSE(app.GetEditor()->IsCreated());
    thrower.DestroyWindow();
}

TEST_F(RunTest, QuitEndsTheRunQuietly)
{
    ::PostQuitMessage(0);
    // The quit message is already queued, so the loop ends on its first message with exit code 0
    // and no box.
    EXPECT_EQ(0, app.Run(SW_HIDE));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(nullptr, app.GetMainWindow());
    EXPECT_FALSE(::IsWindow(app.GetHiddenWindow()));
}
