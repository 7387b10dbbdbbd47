/*
 * Exercises the window layer on real windows. The tests cover creation and routing through message
 * maps, the exception boundary and the message loop, contained and subclassed windows, filters and
 * idle handlers, modal and modeless dialogs, centring, frame layout and command forwarding, themes
 * and class registration. Most tests create unshown popups and destroy them before returning, and
 * keep the exception slot and queue empty for the next test.
 */
#include "CAppModule.h"
#include "CContainedWindow.h"
#include "CDialogImpl.h"
#include "CFrameWindowImpl.h"
#include "CMessageLoop.h"
#include "CThemeImpl.h"
#include "CWindowImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Numbers from WM_APP up are free for private use, so these cannot clash with system messages.
const UINT WM_ANSWER = WM_APP;
const UINT WM_THROW = WM_APP + 1;
const UINT WM_SELF_DESTROY = WM_APP + 2;

class TestWindow : public CWindowImpl<TestWindow, CWindow, CWinTraits<WS_POPUP, WS_EX_TOOLWINDOW>> {
public:
    std::vector<UINT> seen;
    bool finalCalled = false;
    bool finalCalledInsideHandler = true;

    BEGIN_MSG_MAP(TestWindow)
        if (seen.size() < 4) seen.push_back(uMsg);
        MESSAGE_HANDLER(WM_ANSWER, OnAnswer)
        MESSAGE_HANDLER(WM_THROW, OnThrow)
        MESSAGE_HANDLER(WM_SELF_DESTROY, OnSelfDestroy)
    END_MSG_MAP()

    void OnFinalMessage(HWND) override { finalCalled = true; }

private:
    LRESULT OnAnswer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        // Odd questions are left to the default procedure (which answers 0).
        if (wParam % 2) bHandled = FALSE;
        return 42;
    }
    LRESULT OnThrow(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("handler failed"); }
    LRESULT OnSelfDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The window is destroyed inside this handler; finalCalled, read just after, shows whether
        // OnFinalMessage has run yet.
        DestroyWindow();
        finalCalledInsideHandler = finalCalled;
        return 7;
    }
};

TEST(WindowLayerTest, CreatesRoutesAndEnds)
{
    TestWindow window;
    RECT rect = {10, 20, 110, 70};
    // A title outside ASCII checks that wide text comes back unchanged.
    ASSERT_TRUE(window.Create(nullptr, rect, L"ウィンドウ"));
    ASSERT_FALSE(window.seen.empty());
    // For this popup the first message is WM_NCCREATE, and the object is already bound when it
    // arrives.
    EXPECT_EQ(static_cast<UINT>(WM_NCCREATE), window.seen.front());
    // Only the traits' WS_POPUP is set: neither WS_CHILD nor WS_VISIBLE.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP), window.GetStyle() & (WS_POPUP | WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(static_cast<DWORD>(WS_EX_TOOLWINDOW), window.GetExStyle() & WS_EX_TOOLWINDOW);
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(CString(L"ウィンドウ"), text);
    CRect placed;
    window.GetWindowRect(&placed);
    // The window lands exactly on the rectangle given to Create.
    EXPECT_EQ(CRect(10, 20, 110, 70), placed);

    EXPECT_EQ(42, window.SendMessage(WM_ANSWER, 2));
    // An odd wParam clears bHandled, so the default procedure's 0 replaces 42.
    EXPECT_EQ(0, window.SendMessage(WM_ANSWER, 3));

    HWND handle = window;
    EXPECT_TRUE(window.DestroyWindow());
    // OnFinalMessage has run by the time DestroyWindow returns, and m_hWnd is then null.
    EXPECT_TRUE(window.finalCalled);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(nullptr, window.m_hWnd);
}

TEST(WindowLayerTest, FinalMessageWaitsForTheOutermostHandler)
{
    TestWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    EXPECT_EQ(7, window.SendMessage(WM_SELF_DESTROY));
    // The final message waits until the handler that destroyed the window has returned.
    EXPECT_FALSE(window.finalCalledInsideHandler);
    EXPECT_TRUE(window.finalCalled);
    EXPECT_EQ(nullptr, window.m_hWnd);
}

TEST(WindowLayerTest, ExceptionsStopAtTheWindowProcedureAndEndTheLoop)
{
    TestWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    // The exception stops at the window procedure: SendMessage returns 0, and the exception waits
    // for this thread.
    EXPECT_EQ(0, window.SendMessage(WM_THROW));
    std::exception_ptr kept = ATL::TakeWindowException();
    ASSERT_TRUE(kept);
    EXPECT_THROW(std::rethrow_exception(kept), std::runtime_error);
    // Taking the exception empties the slot.
    EXPECT_FALSE(ATL::TakeWindowException());

    // Dispatched by the loop, the exception comes out of Run.
    window.PostMessage(WM_THROW);
    // The loop dispatches WM_THROW and Run rethrows the kept exception on its own frame.
    window.PostMessage(WM_ANSWER, 2);
    CMessageLoop loop;
    EXPECT_THROW(loop.Run(), std::runtime_error);
    // The window still answers after the exception.
    EXPECT_EQ(42, window.SendMessage(WM_ANSWER, 2));
    window.DestroyWindow();
    MSG left;
    // Leftover posted messages are drained so they do not reach a later test's loop.
    while (::PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {}
}

// An owner whose alternate map 1 serves a contained edit, and whose base map is chained.
class OwnerBase : public CMessageMap {
public:
    int baseAnswers = 0;
    BEGIN_MSG_MAP(OwnerBase)
        MESSAGE_HANDLER(WM_ANSWER, OnBaseAnswer)
    END_MSG_MAP()

private:
    LRESULT OnBaseAnswer(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++baseAnswers;
        return 5;
    }
};

class Owner : public OwnerBase {
public:
    // Messages to the edit go to this owner's alternate map 1.
    CContainedWindow edit{L"EDIT", this, 1};
    int created = 0;
    int swallowed = 0;

    // Map 1 handles the edit's messages; what it leaves goes on to OwnerBase's map 0 and then to
    // the edit's own procedure.
    BEGIN_MSG_MAP(Owner)
        CHAIN_MSG_MAP(OwnerBase)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_CREATE, OnEditCreate)
        MESSAGE_HANDLER(WM_CHAR, OnEditChar)
        CHAIN_MSG_MAP_ALT(OwnerBase, 0)
    END_MSG_MAP()

private:
    LRESULT OnEditCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        ++created;
        // WM_CREATE is left unhandled so the edit's own creation still runs.
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnEditChar(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        // Only '!' is swallowed, so typing a!b leaves ab in the edit.
        if (wParam != L'!') bHandled = FALSE;
        else ++swallowed;
        return 0;
    }
};

TEST(WindowLayerTest, ContainedEditUsesTheOwnersAlternateMap)
{
    TestWindow parent;
    ASSERT_TRUE(parent.Create(nullptr));
    Owner owner;
    RECT rect = {0, 0, 80, 20};
    ASSERT_TRUE(owner.edit.Create(parent, rect, L"", WS_CHILD | WS_VISIBLE, 0, 1007U));
    // The contained window is bound in time to see its own WM_CREATE.
    EXPECT_EQ(1, owner.created);
    for (wchar_t ch : std::wstring(L"a!b"))
        owner.edit.SendMessage(WM_CHAR, ch, 1);
    CString text;
    owner.edit.GetWindowText(text);
    EXPECT_EQ(CString(L"ab"), text);
    EXPECT_EQ(1, owner.swallowed);
    // The alternate map chains to the base's default map.
    EXPECT_EQ(5, owner.edit.SendMessage(WM_ANSWER));
    EXPECT_EQ(1, owner.baseAnswers);
    // Create's last argument becomes the control identifier.
    EXPECT_EQ(1007, ::GetDlgCtrlID(owner.edit));

    parent.DestroyWindow();
    // Destroying the parent destroys the edit, and the contained window lets go of its handle.
    EXPECT_EQ(nullptr, owner.edit.m_hWnd);
}

TEST(WindowLayerTest, SubclassesAnExistingWindowAndGivesItBack)
{
    HWND label = ::CreateWindowExW(0, L"STATIC", L"label", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(label);
    TestWindow window;
    ASSERT_TRUE(window.SubclassWindow(label));
    // Subclassed, the label's messages reach the map first, so WM_ANSWER with wParam 0 gives 42.
    EXPECT_EQ(42, ::SendMessageW(label, WM_ANSWER, 0, 0));
    // Unhandled messages reach the static control's own procedure.
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(CString(L"label"), text);
    EXPECT_EQ(label, window.UnsubclassWindow());
    // Given back, the static control's own procedure answers 0 for the unknown message.
    EXPECT_EQ(0, ::SendMessageW(label, WM_ANSWER, 0, 0));
    ::DestroyWindow(label);
    // After UnsubclassWindow the object no longer sees the label's destruction, so OnFinalMessage
    // is not called.
    EXPECT_FALSE(window.finalCalled);
}

// A window class of someone else's that keeps a value of its own in its user
// data and gives it back on request.
const UINT WM_OWN_DATA = WM_APP + 3;
const LONG_PTR OWN_DATA = 0x5EED1234;

LRESULT CALLBACK KeepsOwnDataProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value is stored at WM_NCCREATE, so the user data is in place before any subclassing.
    if (message == WM_NCCREATE) ::SetWindowLongPtrW(window, GWLP_USERDATA, OWN_DATA);
    if (message == WM_OWN_DATA) return ::GetWindowLongPtrW(window, GWLP_USERDATA);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateWindowWithOwnData()
{
    // Registered once, on first use; registering the same class name twice would fail.
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = KeepsOwnDataProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KeepsOwnData";
        return ::RegisterClassExW(&wc);
    }();
    return ::CreateWindowExW(0, MAKEINTATOM(atom), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

BOOL CALLBACK CollectProperty(HWND, LPWSTR name, HANDLE value, ULONG_PTR names)
{
    // Properties named by atom have no string, so they are recorded as # and the atom's number to
    // keep them comparable.
    std::wstring key = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
    reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(key + L"=" +
                                                                   std::to_wstring(reinterpret_cast<ULONG_PTR>(value)));
    return TRUE;
}

// The window's properties, the system's own included, with their values.
std::vector<std::wstring> Properties(HWND window)
{
    std::vector<std::wstring> names;
    ::EnumPropsExW(window, CollectProperty, reinterpret_cast<LPARAM>(&names));
    // Sorted, so the comparison does not depend on enumeration order.
    std::sort(names.begin(), names.end());
    return names;
}

// Subclassed by us, such a window still finds its own data, and once given
// back it is as it was: its procedure, its data, no property of ours.
TEST(WindowLayerTest, ASubclassedWindowKeepsItsUserData)
{
    Owner owner;
    // Round 0 subclasses with a CWindowImpl and round 1 with a CContainedWindow, each on a fresh
    // window.
    for (int round = 0; round < 2; ++round) {
        HWND other = CreateWindowWithOwnData();
        ASSERT_TRUE(other);
        const LONG_PTR procedure = ::GetWindowLongPtrW(other, GWLP_WNDPROC);
        // Taken before subclassing, the system's own properties included, so the comparison after
        // give-back shows no property of ours is left.
        const std::vector<std::wstring> properties = Properties(other);
        TestWindow impl;
        CContainedWindow contained(&owner, 1);
        bool subclassed = round == 0 ? impl.SubclassWindow(other) : contained.SubclassWindow(other);
        ASSERT_TRUE(subclassed) << round;
        EXPECT_NE(procedure, ::GetWindowLongPtrW(other, GWLP_WNDPROC)) << round;
        // Ours to answer (42, or the owner's 5), then the window's own.
        EXPECT_EQ(round == 0 ? 42 : 5, ::SendMessageW(other, WM_ANSWER, 2, 0)) << round;
        // The user data is untouched while subclassed, because the object is held in a property.
        EXPECT_EQ(OWN_DATA, ::GetWindowLongPtrW(other, GWLP_USERDATA)) << round;
        EXPECT_EQ(OWN_DATA, ::SendMessageW(other, WM_OWN_DATA, 0, 0)) << round;

        EXPECT_EQ(other, round == 0 ? impl.UnsubclassWindow() : contained.UnsubclassWindow()) << round;
        EXPECT_EQ(procedure, ::GetWindowLongPtrW(other, GWLP_WNDPROC)) << round;
        EXPECT_EQ(OWN_DATA, ::GetWindowLongPtrW(other, GWLP_USERDATA)) << round;
        EXPECT_EQ(OWN_DATA, ::SendMessageW(other, WM_OWN_DATA, 0, 0)) << round;
        EXPECT_EQ(properties, Properties(other)) << round;
        ::DestroyWindow(other);
    }
}

class CountingFilter : public CMessageFilter, public CIdleHandler {
public:
    explicit CountingFilter(bool consume) : consume_(consume) {}
    int seen = 0;
    int idle = 0;
    BOOL PreTranslateMessage(MSG* message) override
    {
        // Only WM_ANSWER is counted; returning TRUE consumes it, so it is never dispatched.
        if (message->message != WM_ANSWER) return FALSE;
        ++seen;
        return consume_;
    }
    BOOL OnIdle() override
    {
        // Quits on the first idle pass with exit code 3, which Run returns.
        if (++idle == 1) ::PostQuitMessage(3);
        return FALSE;
    }

private:
    bool consume_;
};

TEST(WindowLayerTest, LoopFiltersLastAddedFirstAndRunsIdleHandlers)
{
    TestWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    CountingFilter passing(false);
    CountingFilter consuming(true);
    CMessageLoop loop;
    CAppModule module;
    module.Init(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(module.AddMessageLoop(&loop));
    EXPECT_EQ(&loop, module.GetMessageLoop());
    loop.AddMessageFilter(&passing);
    // Added last, so asked first: it consumes WM_ANSWER, and the passing filter never sees it.
    loop.AddMessageFilter(&consuming);
    loop.AddIdleHandler(&passing);
    window.PostMessage(WM_ANSWER);
    // Cleared after posting, so anything recorded from here on came through the loop.
    window.seen.clear();
    EXPECT_EQ(3, loop.Run());
    EXPECT_EQ(1, consuming.seen);
    EXPECT_EQ(0, passing.seen);
    EXPECT_TRUE(window.seen.empty());
    EXPECT_EQ(1, passing.idle);
    // Removing the loop leaves the module with no loop for this thread.
    EXPECT_TRUE(module.RemoveMessageLoop());
    EXPECT_EQ(nullptr, module.GetMessageLoop());
    window.DestroyWindow();
}

class TestDialog : public CDialogImpl<TestDialog> {
public:
    enum { IDD = 200 };
    bool throwOnInit = false;
    BEGIN_MSG_MAP(TestDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (throwOnInit) throw std::logic_error("no dialog");
        CenterWindow();
        // Posted, not sent, so the command comes through the modal loop after initialisation and
        // OnOk ends the dialog.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        return TRUE;
    }
    LRESULT OnOk(WORD, WORD id, HWND, BOOL&)
    {
        // The result is the command id plus 10, so DoModal returns IDOK + 10, not a plain IDOK.
        EndDialog(id + 10);
        return 0;
    }
};

TEST(WindowLayerTest, ModalDialogEndsByAPostedCommand)
{
    TestDialog dialog;
    EXPECT_EQ(IDOK + 10, dialog.DoModal(nullptr));
    EXPECT_EQ(nullptr, dialog.m_hWnd);

    TestDialog failing;
    failing.throwOnInit = true;
    // The exception thrown in WM_INITDIALOG is kept by the boundary and rethrown by DoModal on the
    // caller's frame.
    EXPECT_THROW(failing.DoModal(nullptr), std::logic_error);
}

class ModelessDialog : public CDialogImpl<ModelessDialog> {
public:
    enum { IDD = 200 };
    bool initialised = false;
    bool finalCalled = false;
    BEGIN_MSG_MAP(ModelessDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_THROW, OnThrow)
    END_MSG_MAP()
    void OnFinalMessage(HWND) override { finalCalled = true; }

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // Create's creation parameter, 77 here, arrives as WM_INITDIALOG's lParam.
        initialised = lParam == 77;
        return TRUE;
    }
    LRESULT OnThrow(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("modeless"); }
};

TEST(WindowLayerTest, ModelessDialogLivesUntilDestroyed)
{
    ModelessDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 77));
    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(dialog.GetDlgItem(IDOK));
    // An exception in a modeless dialog's handler is kept for the loop; the dialog stays.
    dialog.SendMessage(WM_THROW);
    // The exception is kept rather than thrown through SendMessage, and the dialog stays open.
    EXPECT_TRUE(ATL::TakeWindowException());
    EXPECT_TRUE(dialog.IsWindow());
    dialog.DestroyWindow();
    EXPECT_TRUE(dialog.finalCalled);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(WindowLayerTest, CentresOnTheWorkAreaWithoutOwner)
{
    TestWindow window;
    RECT rect = {0, 0, 200, 100};
    ASSERT_TRUE(window.Create(nullptr, rect));
    window.CenterWindow();
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    CRect placed;
    window.GetWindowRect(&placed);
    // With no owner the window centres on its monitor's work area: half its width, 100, and half
    // its height, 50, off the centre.
    EXPECT_EQ((info.rcWork.left + info.rcWork.right) / 2 - 100, placed.left);
    EXPECT_EQ((info.rcWork.top + info.rcWork.bottom) / 2 - 50, placed.top);
    EXPECT_EQ(CSize(200, 100), placed.Size());
    window.DestroyWindow();
}

// Where the centring puts a window: reference, area and size in, corner out.
struct CentringCase {
    const char* name;
    RECT reference;
    RECT area;
    SIZE size;
    POINT expected;
};

// OnTheOwner: the owner's centre (300,250) minus half of (200,100) gives (200,200). Past the right
// and bottom: centre (1100,750) minus (150,100) gives (950,650), pulled back to 1024-300 and
// 738-200, so (724,538). Odd sizes: centre (50,25) minus the truncated halves (10,5) gives
// (40,20).
const CentringCase CENTRING_CASES[] = {
    {"OnTheOwner", {100, 100, 500, 400}, {0, 0, 1024, 738}, {200, 100}, {200, 200}},
    {"OnTheWorkArea", {0, 0, 1024, 738}, {0, 0, 1024, 738}, {200, 100}, {412, 319}},
    {"OwnerPastTheRightAndBottom", {900, 600, 1300, 900}, {0, 0, 1024, 738}, {300, 200}, {724, 538}},
    {"OwnerPastTheLeftAndTop", {-400, -300, 0, 0}, {0, 0, 1024, 738}, {300, 200}, {0, 0}},
    {"LargerThanTheWorkArea", {0, 0, 1024, 738}, {0, 0, 1024, 738}, {1200, 900}, {0, 0}},
    {"LargerThanAnOffsetWorkArea", {100, 50, 500, 450}, {100, 50, 500, 450}, {600, 500}, {100, 50}},
    {"OddSizesRoundTowardsTheCentre", {0, 0, 101, 51}, {0, 0, 1024, 738}, {21, 11}, {40, 20}},
};

class Centring : public ::testing::TestWithParam<CentringCase> {};

TEST_P(Centring, CentresAndStaysInsideTheArea)
{
    const CentringCase& c = GetParam();
    // A window larger than the area keeps its corner on the area's top-left: centre (300,250)
    // minus half of (600,500) gives (0,0), moved to (100,50).
    const POINT placed = CenteredPosition(c.reference, c.area, c.size);
    EXPECT_EQ(c.expected.x, placed.x);
    EXPECT_EQ(c.expected.y, placed.y);
}

// Each instance is named after its case, so a failure names the case that failed.
INSTANTIATE_TEST_SUITE_P(Cases, Centring, ::testing::ValuesIn(CENTRING_CASES),
                         [](const ::testing::TestParamInfo<CentringCase>& info) { return info.param.name; });

// The owner's state decides the reference: its window while shown, else the work area.
TEST(WindowLayerTest, CentresOnAShownOwnerElseOnTheWorkArea)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    // The primary monitor's work area, used when the owner is hidden or minimised.
    const CRect work = info.rcWork;
    const CPoint onWorkArea(work.CenterPoint().x - 100, work.CenterPoint().y - 50);

    TestWindow owner;
    RECT ownerRect = {40, 60, 440, 360};
    ASSERT_TRUE(owner.Create(nullptr, ownerRect));
    // Shown: the owner's centre (240,210) minus half of (200,100) gives (140,160).
    struct {
        const char* state;
        int show;
        CPoint expected;
    } const states[] = {
        {"hidden", SW_HIDE, onWorkArea},
        {"shown", SW_SHOWNOACTIVATE, CPoint(140, 160)},
        {"minimised", SW_SHOWMINNOACTIVE, onWorkArea},
    };
    for (const auto& state : states) {
        owner.ShowWindow(state.show);
        TestWindow window;
        RECT rect = {0, 0, 200, 100};
        // A fresh owned window for each state, destroyed before the next state.
        ASSERT_TRUE(window.Create(owner, rect));
        window.CenterWindow();
        CRect placed;
        window.GetWindowRect(&placed);
        EXPECT_EQ(state.expected, placed.TopLeft()) << state.state;
        EXPECT_EQ(CSize(200, 100), placed.Size()) << state.state;
        window.DestroyWindow();
    }
    owner.DestroyWindow();
}

class TestFrame : public CFrameWindowImpl<TestFrame> {
public:
    // Resource 300 supplies the menu and accelerators checked below.
    DECLARE_FRAME_WND_CLASS(nullptr, 300)
    UINT firstMessage = 0;
    // The first message is recorded before chaining, to see when the object was bound.
    BEGIN_MSG_MAP(TestFrame)
        if (!firstMessage) firstMessage = uMsg;
        CHAIN_MSG_MAP(CFrameWindowImpl<TestFrame>)
    END_MSG_MAP()
};

class CommandSink : public CWindowImpl<CommandSink> {
public:
    int exitCommands = 0;
    BEGIN_MSG_MAP(CommandSink)
        COMMAND_ID_HANDLER(301, OnExit)
    END_MSG_MAP()

private:
    LRESULT OnExit(WORD, WORD, HWND, BOOL&)
    {
        ++exitCommands;
        return 0;
    }
};

TEST(WindowLayerTest, FrameLaysOutItsClientAndPassesCommandsOn)
{
    TestFrame frame;
    RECT rect = {0, 0, 400, 300};
    ASSERT_TRUE(frame.CreateEx(nullptr, rect));
    // The frame has its object from its first message on, before WM_NCCREATE.
    EXPECT_EQ(static_cast<UINT>(WM_GETMINMAXINFO), frame.firstMessage);
    EXPECT_TRUE(frame.GetMenu());
    EXPECT_TRUE(frame.m_hAccel);
    CommandSink client;
    ASSERT_TRUE(client.Create(frame));
    // m_hWndClient names the child that the frame sizes to fill its client area.
    frame.m_hWndClient = client;
    // The resize makes the frame lay out its client again, so the client then fills the frame's
    // client area.
    frame.SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    CRect frameClient, clientRect;
    frame.GetClientRect(&frameClient);
    client.GetClientRect(&clientRect);
    EXPECT_EQ(frameClient.Size(), clientRect.Size());

    // The frame does not handle command 301 and passes it on to the client.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(301, 0));
    EXPECT_EQ(1, client.exitCommands);
    frame.DestroyWindow();
}

class ThemedWindow : public CWindowImpl<ThemedWindow>, public CThemeImpl<ThemedWindow> {
public:
    HTHEME themeAfterCreate = nullptr;
    // The theme part is chained before OnCreate, and the test checks that the theme is already
    // open when OnCreate runs.
    BEGIN_MSG_MAP(ThemedWindow)
        CHAIN_MSG_MAP(CThemeImpl<ThemedWindow>)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&)
    {
        themeAfterCreate = m_hTheme;
        return 0;
    }
};

TEST(WindowLayerTest, ThemeFollowsTheWindowsLife)
{
    ThemedWindow window;
    // The window opens the EDIT theme class.
    window.SetThemeClassList(L"EDIT");
    ASSERT_TRUE(window.Create(nullptr, nullptr, nullptr, WS_POPUP, WS_EX_CLIENTEDGE));
    // The theme is open when the window's own WM_CREATE handler runs (null without visual styles).
    EXPECT_EQ(window.themeAfterCreate, window.m_hTheme);
    EXPECT_EQ(CTheme::IsThemingSupported(), window.m_hTheme != nullptr);
    // Painting and a theme change are sent to check the theme stays open through both.
    window.SendMessage(WM_NCPAINT, 1);
    window.SendMessage(WM_THEMECHANGED);
    EXPECT_EQ(CTheme::IsThemingSupported(), window.m_hTheme != nullptr);
    window.DestroyWindow();
    // Destroying the window closes the theme.
    EXPECT_EQ(nullptr, window.m_hTheme);
}

class ShadowWindow : public CWindowImpl<ShadowWindow, CWindow, CWinTraits<WS_POPUP, 0>> {
public:
    // With -1 for the background, the class is registered with no brush, as the test checks below.
    DECLARE_WND_CLASS_EX(nullptr, CS_DROPSHADOW, -1)
    BEGIN_MSG_MAP(ShadowWindow)
    END_MSG_MAP()
};

TEST(WindowLayerTest, RegistersTheClassStylesItIsGiven)
{
    TestWindow plain;
    ShadowWindow shadow;
    ASSERT_TRUE(plain.Create(nullptr));
    ASSERT_TRUE(shadow.Create(nullptr));
    // Default class: redraw on resize, double clicks, the window-colour background and the arrow
    // cursor.
    EXPECT_EQ(static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS), ::GetClassLongPtrW(plain, GCL_STYLE));
    EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_WINDOW + 1), ::GetClassLongPtrW(plain, GCLP_HBRBACKGROUND));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(::LoadCursorW(nullptr, IDC_ARROW)), ::GetClassLongPtrW(plain, GCLP_HCURSOR));
    EXPECT_EQ(static_cast<ULONG_PTR>(CS_DROPSHADOW), ::GetClassLongPtrW(shadow, GCL_STYLE));
    // The shadow class has no background brush; the atoms must also differ, since each
    // implementation registers its own class.
    EXPECT_EQ(0u, ::GetClassLongPtrW(shadow, GCLP_HBRBACKGROUND));
    // Each implementation has a class of its own.
    EXPECT_NE(::GetClassLongPtrW(plain, GCW_ATOM), ::GetClassLongPtrW(shadow, GCW_ATOM));
    plain.DestroyWindow();
    shadow.DestroyWindow();
}

} // namespace
