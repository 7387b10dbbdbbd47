/*
 * Tests CBannerView against local HTTP servers. The view downloads the advert list and its
 * pictures on a thread, and the test pumps the host window's messages until the result is
 * collected and "loaded" arrives. The fixture creates the view in a ViewHost window, binds every
 * callback to a line appended to events, and moves the cursor off the strip, since a cursor
 * resting on it holds the rotation. Tests check which pictures are kept, the painted layout, timed
 * rotation, mouse presses and capture, and what stopping, destroying or restarting a download
 * does.
 */
#include "AdvertServer.h"
#include "BannerView.h"
#include "CStringPrint.h"
#include "ComApartment.h"
#include "PictureBytes.h"
#include "SkinImages.h"
#include "TempFolder.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF RED = RGB(220, 30, 30);
const COLORREF GREEN = RGB(30, 200, 60);
const COLORREF BLUE = RGB(40, 60, 210);
const COLORREF BACKGROUND = RGB(255, 255, 248);

// A PNG of one colour, written by the tests' own encoder.
std::string MakePng(int width, int height, COLORREF colour)
{
    ViewPixels pixels;
    pixels.width = width;
    pixels.height = height;
    // Pixels are packed as 0xRRGGBB, so RED becomes 0xDC1E1E.
    pixels.rgb.assign(static_cast<size_t>(width * height),
                      (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    TempFolder folder;
    const CString path = folder / L"picture.png";
    // An encoder failure gives an empty string, which the picture test rejects with ASSERT_FALSE.
    if (!pixels.SavePng(path)) return std::string();
    std::ifstream file(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A 16 x 16 icon of one colour, which the system's picture loader reads too.
std::string MakeIcon(COLORREF colour)
{
    const int size = 16;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = size;
    info.biHeight = size * 2; // the colours, then the mask
    info.biPlanes = 1;
    info.biBitCount = 32;
    std::string image(reinterpret_cast<const char*>(&info), sizeof info);
    // Alpha 0xFF makes each pixel opaque; the colour is packed as in MakePng.
    const DWORD pixel = 0xFF000000 | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (int i = 0; i < size * size; ++i) image.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
    // A zero-filled mask of 16 rows, each row padded to 4 bytes.
    image.append(static_cast<size_t>(size * 4), '\0');
    const unsigned char directory[] = {0, 0, 1, 0, 1, 0, size, size, 0, 0, 1, 0, 32, 0};
    std::string icon(reinterpret_cast<const char*>(directory), sizeof directory);
    // The picture data starts right after the 22 bytes of directory, length and offset written
    // here.
    const DWORD length = static_cast<DWORD>(image.size()), offset = 6 + 16;
    icon.append(reinterpret_cast<const char*>(&length), 4);
    icon.append(reinterpret_cast<const char*>(&offset), 4);
    return icon + image;
}

// The close box's skin image; its height enters both the preferred height and the picture's top.
int CloseBoxHeight() { return GetSkinImage(128)->GetHeight(); }

class BannerViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ClearProxyVariables();
        RECT rect = {0, 0, WIDTH, HEIGHT};
        ASSERT_TRUE(view->Create(host.Window(), rect));
        view->SetOnClick([this] { events.push_back("click"); });
        view->SetOnClose([this] { events.push_back("close"); });
        view->SetOnBannersLoaded([this] { events.push_back("loaded"); });
        // A change is logged with the index it moved to, e.g. "changed 1" after the first rotation
        // from picture 0.
        view->SetOnBannerChanged([this] { events.push_back("changed " + std::to_string(view->GetCurrent())); });
        CursorAway();
    }

    // Pumps messages until the download has been collected or the time is up.
    bool WaitLoaded(DWORD milliseconds = 20000)
    {
        // Returns false when the download is still running once the time is up, 20 s by default.
        const ULONGLONG end = ::GetTickCount64() + milliseconds;
        while (view->IsDownloading() && ::GetTickCount64() < end) ViewHost::Pump(20);
        ViewHost::Pump(200); // room for a second, wrong collection
        return !view->IsDownloading();
    }
    // Pumps messages until the number of events is reached or the time is up.
    void WaitEvents(size_t count, DWORD milliseconds)
    {
        const ULONGLONG end = ::GetTickCount64() + milliseconds;
        while (events.size() < count && ::GetTickCount64() < end) ViewHost::Pump(20);
    }
    // Events from the load itself are cleared, so a test only sees what follows it.
    void Load(AdvertServer& server, const std::string& interval, const std::vector<std::string>& pictures)
    {
        server.SetList(interval, pictures);
        ASSERT_TRUE(view->StartDownload(server.Store()));
        ASSERT_TRUE(WaitLoaded());
        events.clear();
    }

    // Converts the view's client point to screen coordinates, because the hover hold reads the
    // real cursor.
    void CursorTo(int x, int y)
    {
        POINT point = {x, y};
        ::ClientToScreen(*view, &point);
        ::SetCursorPos(point.x, point.y);
    }
    // The host sits at (40, 40) on the screen.
    static void CursorAway() { ::SetCursorPos(5, 5); }

    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 160;
    ComApartment com;
    ViewHost host{WIDTH + 20, HEIGHT + 20};
    std::unique_ptr<CBannerView> view = std::make_unique<CBannerView>();
    std::vector<std::string> events;
};

TEST_F(BannerViewTest, LoadsThePicturesInOrderAndSkipsTheOnesThatFail)
{
    AdvertServer server;
    server.files = {
        {"/a.bmp", MakeBmp(60, 30, RED)},
        {"/junk.bmp", "this is no picture at all"},
        {"/broken.bmp", "BM" + std::string(100, 'x')},
        {"/icon.ico", MakeIcon(GREEN)},
        {"/big.bmp", MakeBmp(820, 853, BLUE)},
        {"/b.png", MakePng(80, 50, GREEN)},
        {"/c.bmp", MakeBmp(40, 40, BLUE)},
    };
    // The big picture must exceed the per-picture byte limit for its case to mean anything.
    ASSERT_GT(server.files["/big.bmp"].size(), CBannerView::MAX_PICTURE_BYTES);
    ASSERT_FALSE(server.files["/b.png"].empty());
    // With no pictures the preferred height is 200.
    EXPECT_EQ(200, view->GetPreferredHeight());
    server.SetList("0", {"/a.bmp", "/missing.bmp", "/junk.bmp", "/broken.bmp", "/icon.ico", "/big.bmp", "/b.png", "/c.bmp"});

    ASSERT_TRUE(view->StartDownload(server.Store()));
    EXPECT_TRUE(view->IsDownloading());
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(std::vector<std::string>{"loaded"}, events);
    // The last picture was the last request, so the failures earlier in the list did not stop the
    // fetching.
    EXPECT_EQ(0u, server.Server().LastRequest().find("GET /c.bmp "));
    // Only a, b.png and c remain; missing, junk, broken, icon and big are all dropped.
    ASSERT_EQ(3, view->GetPictureCount());
    EXPECT_EQ(0, view->GetCurrent());
    EXPECT_EQ(0, view->GetInterval());
    // The tallest kept picture is 50 high, so the height is close box + 50 + 20.
    EXPECT_EQ(CloseBoxHeight() + 50 + 20, view->GetPreferredHeight());
    const std::vector<std::string> links = {"/go/a.bmp", "/go/b.png", "/go/c.bmp"};
    // Each link is the item's "/go" link from SetList, taken in list order.
    for (const std::string& link : links) {
        EXPECT_EQ(CString(server.Url(link).c_str()), view->GetCurrentLink());
        view->ShowNextBanner();
    }
    EXPECT_EQ(CString(server.Url(links[0]).c_str()), view->GetCurrentLink()) << "wrapped";
}

// The highest picture sets the strip's height; each is centred in it below
// the close box. The picture goes where people look for pictures of the views.
TEST_F(BannerViewTest, PaintsThePictureCentredWithTheCloseBox)
{
    AdvertServer server;
    server.files = {{"/small.bmp", MakeBmp(60, 30, RED)}, {"/tall.bmp", MakeBmp(100, 90, GREEN)}};
    Load(server, "0", {"/small.bmp", "/tall.bmp"});
    // Sized to the preferred height, close box + 90 + 20, so the band below the close box is 90
    // high.
    view->SetWindowPos(nullptr, 0, 0, WIDTH, view->GetPreferredHeight(), SWP_NOZORDER | SWP_NOACTIVATE);

    // First row of the picture band: the close box's height plus 8.
    const int top = CloseBoxHeight() + 8;
    const ViewPixels small = ViewHost::Paint(*view);
    ASSERT_EQ(view->GetPreferredHeight(), small.height);
    // 60 x 30 centred in 300 x 90 below the close box: x 120..179, y top+30..top+59.
    EXPECT_EQ(RED, small.At(120, top + 30));
    EXPECT_EQ(RED, small.At(179, top + 59));
    EXPECT_EQ(BACKGROUND, small.At(119, top + 45));
    EXPECT_EQ(BACKGROUND, small.At(150, top + 29));
    EXPECT_EQ(BACKGROUND, small.At(150, top + 60));
    // The corners show the frame colour, not the background.
    EXPECT_EQ(RGB(227, 227, 200), small.At(0, 0));
    EXPECT_EQ(RGB(227, 227, 200), small.At(WIDTH - 1, small.height - 1));
    const RECT close = view->GetCloseButtonRect();
    // The close box sits 8 pixels in from the right edge.
    EXPECT_EQ(WIDTH - GetSkinImage(128)->GetWidth() - 8, close.left);
    int boxPixels = 0;
    // Insetting by 4 counts only the box's inside.
    for (int y = close.top + 4; y < close.bottom - 4; ++y)
        for (int x = close.left + 4; x < close.right - 4; ++x) boxPixels += small.At(x, y) != BACKGROUND;
    EXPECT_GT(boxPixels, 0) << "the close box";

    view->ShowNextBanner();
    const ViewPixels tall = ViewHost::Paint(*view);
    // 100 x 90 fills the band's height: x 100..199 from (300 - 100) / 2, y from top with no
    // offset.
    EXPECT_EQ(GREEN, tall.At(100, top));
    EXPECT_EQ(GREEN, tall.At(199, top + 89));
    EXPECT_EQ(BACKGROUND, tall.At(99, top + 45));

    // The macro is a narrow string literal; putting L"" before it makes the joined literal wide.
    const CString screenshots = CString(L"" KORVID_SCREENSHOT_DIR);
    ::CreateDirectoryW(screenshots.GetString(), nullptr);
    // This wraps back to the small picture before the screenshot.
    view->ShowNextBanner();
    EXPECT_TRUE(ViewHost::Screen(*view).SavePng(screenshots + L"\\banner-view.png"));
}

// Each case must end in exactly one "loaded", no pictures, a height of 200 and no link.
TEST_F(BannerViewTest, AFailedListLeavesAnEmptyStripAndStillReportsTheLoad)
{
    AdvertServer server;
    server.files["/a.bmp"] = MakeBmp(60, 30, RED);
    server.SetList("1", {"/a.bmp"});
    const std::string list = server.files["/korvid/advert.txt"];
    // Only the status tells this answer from a good one, so a 404 that carries the list must still
    // count as a failure.
    LocalHttpServer errorPage([list](LocalHttpServer&, SOCKET client, const std::string&) {
        LocalHttpServer::SendAll(client, LocalHttpServer::Response(404, list));
    });
    // The inner block's server is destroyed at its end, leaving a port whose server has gone.
    unsigned short closedPort = 0;
    {
        LocalHttpServer gone([](LocalHttpServer&, SOCKET, const std::string&) {});
        closedPort = gone.Port();
    }
    const struct {
        const char* name;
        CStoreServer store;
        std::string body;
    } cases[] = {
        {"no server", LocalStore(closedPort), list},
        {"an error page carrying the list", LocalStore(errorPage.Port()), list},
        {"an empty list", server.Store(), ""},
        {"a list that is too long", server.Store(), list + std::string(CBannerView::MAX_LIST_BYTES, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        server.files["/korvid/advert.txt"] = c.body;
        ASSERT_TRUE(view->StartDownload(c.store));
        ASSERT_TRUE(WaitLoaded());
        EXPECT_EQ(std::vector<std::string>{"loaded"}, events);
        EXPECT_EQ(0, view->GetPictureCount());
        EXPECT_EQ(200, view->GetPreferredHeight());
        EXPECT_EQ(CString(), view->GetCurrentLink());
        view->ShowNextBanner();
        EXPECT_EQ(std::vector<std::string>{"loaded"}, events) << "nothing to rotate";
    }
}

TEST_F(BannerViewTest, RotatesEachIntervalAndHoldsWhileTheCursorRestsOnTheStrip)
{
    AdvertServer server;
    server.files = {{"/a.bmp", MakeBmp(20, 20, RED)}, {"/b.bmp", MakeBmp(20, 20, GREEN)}, {"/c.bmp", MakeBmp(20, 20, BLUE)}};
    const ULONGLONG start = ::GetTickCount64();
    Load(server, "1", {"/a.bmp", "/b.bmp", "/c.bmp"});
    // "1" in the list means 1000 ms.
    EXPECT_EQ(1000, view->GetInterval());

    WaitEvents(3, 10000);
    // Three rotations run from 0 through 1 and 2, then wrap to 0.
    EXPECT_EQ((std::vector<std::string>{"changed 1", "changed 2", "changed 0"}), events);
    // Three 1000 ms periods; 2900 leaves 100 ms of slack for the timer.
    EXPECT_GE(::GetTickCount64() - start, 2900u);

    events.clear();
    CursorTo(10, 10);
    ::SendMessageW(*view, WM_TIMER, CBannerView::ROTATION_TIMER, 0);
    // 1300 ms is longer than one interval, so a change would show if the hold did not work.
    ViewHost::Pump(1300);
    EXPECT_TRUE(events.empty()) << "held by the cursor";
    CursorAway();
    ::SendMessageW(*view, WM_TIMER, CBannerView::ROTATION_TIMER, 0);
    // After the wrap the current index was 0, so the next is 1.
    EXPECT_EQ(std::vector<std::string>{"changed 1"}, events);
}

TEST_F(BannerViewTest, WithoutAnIntervalOnlyShowNextBannerMoves)
{
    AdvertServer server;
    server.files = {{"/a.bmp", MakeBmp(20, 20, RED)}, {"/b.bmp", MakeBmp(20, 20, GREEN)}};
    Load(server, "0", {"/a.bmp", "/b.bmp"});
    // Longer than a second with interval 0, yet nothing rotates.
    ViewHost::Pump(1300);
    EXPECT_TRUE(events.empty());
    view->ShowNextBanner();
    EXPECT_EQ(std::vector<std::string>{"changed 1"}, events);
    EXPECT_EQ(CString(server.Url("/go/b.bmp").c_str()), view->GetCurrentLink());
}

// A press and release raise an event only where the press began; with no
// callbacks bound, nothing is raised and nothing fails.
TEST_F(BannerViewTest, ClicksOnThePictureAndTheCloseBox)
{
    // No download is needed: the empty strip already has the close box and the picture area.
    const RECT close = view->GetCloseButtonRect();
    const POINT onClose = {close.left + 5, close.top + 5};
    const POINT onPicture = {WIDTH / 2, HEIGHT / 2};
    const POINT outside = {WIDTH + 5, HEIGHT / 2};
    const struct {
        const char* name;
        UINT down, up;
        POINT press, release;
        // mode is what GetMouseMode reports after the press: 2 on the close box, 1 on the picture,
        // 0 for the right button.
        int mode;
        std::vector<std::string> events;
    } cases[] = {
        {"close box pressed and released", WM_LBUTTONDOWN, WM_LBUTTONUP, onClose, onClose, 2, {"close"}},
        {"close box pressed, released outside it", WM_LBUTTONDOWN, WM_LBUTTONUP, onClose, onPicture, 2, {}},
        {"close box pressed, released outside the strip", WM_LBUTTONDOWN, WM_LBUTTONUP, onClose, outside, 2, {}},
        {"picture pressed and released", WM_LBUTTONDOWN, WM_LBUTTONUP, onPicture, onPicture, 1, {"click"}},
        {"picture pressed, released on the close box", WM_LBUTTONDOWN, WM_LBUTTONUP, onPicture, onClose, 1, {"click"}},
        {"picture pressed, released outside", WM_LBUTTONDOWN, WM_LBUTTONUP, onPicture, outside, 1, {}},
        {"double click on the picture", WM_LBUTTONDBLCLK, WM_LBUTTONUP, onPicture, onPicture, 1, {"click"}},
        {"right button", WM_RBUTTONDOWN, WM_RBUTTONUP, onClose, onClose, 0, {}},
    };
    // An unbound view gets the same messages; it must track presses alike but log nothing.
    CBannerView unbound;
    RECT rect = {0, 0, WIDTH, HEIGHT};
    ASSERT_TRUE(unbound.Create(host.Window(), rect));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (HWND target : {static_cast<HWND>(*view), static_cast<HWND>(unbound)}) {
            ::SendMessageW(target, c.down, 0, MAKELPARAM(c.press.x, c.press.y));
            EXPECT_EQ(c.mode, target == *view ? view->GetMouseMode() : unbound.GetMouseMode());
            // Capture is taken on every press, the right button's included, and released on every
            // release.
            EXPECT_EQ(target, ::GetCapture());
            ::SendMessageW(target, c.up, 0, MAKELPARAM(c.release.x, c.release.y));
            EXPECT_EQ(nullptr, ::GetCapture());
        }
        EXPECT_EQ(c.events, events);
    }
    ::SendMessageW(*view, WM_LBUTTONDOWN, 0, MAKELPARAM(onClose.x, onClose.y));
    ::ReleaseCapture();
    EXPECT_EQ(0, view->GetMouseMode()) << "a lost capture ends the press";
    ::SendMessageW(*view, WM_LBUTTONUP, 0, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_TRUE(events.empty());
}

// Destroying the view during a download stops the thread and waits for it,
// promptly while the list keeps trickling in.
TEST_F(BannerViewTest, DestroyingDuringADownloadReturnsPromptly)
{
    // Manual-reset event, set once the server has the request.
    HANDLE asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LocalHttpServer trickling(TricklingList(asked));
    ASSERT_TRUE(view->StartDownload(LocalStore(trickling.Port())));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(asked, 10000));
    // Lets the list start trickling before the view is destroyed.
    ViewHost::Pump(300);
    const ULONGLONG start = ::GetTickCount64();
    view.reset();
    // The trickle only ends when the client goes away, so the view's thread must be stopped rather
    // than waited out.
    EXPECT_LT(::GetTickCount64() - start, 1500u);
    EXPECT_TRUE(events.empty());
    ::CloseHandle(asked);
}

// A server that takes the request and never answers keeps the network
// library waiting inside its send, where the stop event is not seen: the
// stop gives up waiting, and the thread ends later on its own job.
TEST_F(BannerViewTest, DestroyingWhileTheServerIsSilentReturnsPromptly)
{
    HANDLE asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LocalHttpServer silent([asked](LocalHttpServer& self, SOCKET, const std::string&) {
        ::SetEvent(asked);
        // Holds the connection for 20 s without answering.
        self.Pause(20000);
    });
    ASSERT_TRUE(view->StartDownload(LocalStore(silent.Port())));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(asked, 10000));
    const ULONGLONG start = ::GetTickCount64();
    view.reset();
    // Well under the silent server's 20 s hold.
    EXPECT_LT(::GetTickCount64() - start, 1000u);
    EXPECT_TRUE(events.empty());
    ::CloseHandle(asked);
}

// A stopped download brings nothing, and a later start asks the server afresh.
TEST_F(BannerViewTest, AStoppedDownloadBringsNothingAndALaterStartLoads)
{
    HANDLE asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LocalHttpServer trickling(TricklingList(asked));
    ASSERT_TRUE(view->StartDownload(LocalStore(trickling.Port())));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(asked, 10000));
    // Stops after the server has the request, while the list is still arriving.
    view->StopDownload();
    EXPECT_FALSE(view->IsDownloading());
    // Leaves room for a late collection, which must not raise "loaded".
    ViewHost::Pump(300);
    EXPECT_TRUE(events.empty());
    ::CloseHandle(asked);

    AdvertServer server;
    server.files = {{"/a.bmp", MakeBmp(20, 20, RED)}};
    server.SetList("0", {"/a.bmp"});
    // A fresh start after the stop asks the new server and loads.
    ASSERT_TRUE(view->StartDownload(server.Store()));
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(std::vector<std::string>{"loaded"}, events);
    EXPECT_EQ(1, view->GetPictureCount());
}

// Only one download at a time, and none without the window that collects it.
TEST_F(BannerViewTest, ASecondStartWhileDownloadingDoesNothing)
{
    AdvertServer server;
    server.files = {{"/a.bmp", MakeBmp(20, 20, RED)}};
    server.SetList("0", {"/a.bmp"});
    // Never created, so it has no window to collect a download.
    CBannerView windowless;
    EXPECT_FALSE(windowless.StartDownload(server.Store()));
    EXPECT_FALSE(windowless.IsDownloading());
    ASSERT_TRUE(view->StartDownload(server.Store()));
    // Ignored while the first download runs: it still returns true, and the result comes from the
    // first server's one picture.
    ASSERT_TRUE(view->StartDownload(LocalStore(1)));
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(std::vector<std::string>{"loaded"}, events);
    EXPECT_EQ(1, view->GetPictureCount());
}

} // namespace
