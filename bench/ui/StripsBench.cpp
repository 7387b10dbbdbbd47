// The main window's strips under Wine: the player strip's waveform drawing
// of 3 000 stereo points at two sizes; the top and bottom views repainted at
// 20 Hz as during playback, as a share of the UI thread's time; the bookmark
// bar's paint with 50 items, 10 of whose icon files are missing; and the GDI
// objects over 10 000 paints of each. Run by bench/ui/strips.sh, which passes
// a folder holding the icon files icon0.ico .. icon39.ico.
#include "BookmarkBar.h"
#include "BottomView.h"
#include "FakeViewServices.h"
#include "TextTable.h"
#include "TopView.h"
#include "UiBenchSupport.h"
#include "ViewHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Runs the work the given number of times and returns the sorted time at index runs / 2, so runs
// must be at least 1; for an even count such as 50 that is the upper of the two middle times
// (index 25 of 0..49).
double MedianMilliseconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The constructor sets this path as the fake services' current path and also uses it as the key
// for the test waveform.
const CString SOUND = L"c:\\sounds\\drum loop 120.wav";

// The three strips in one host, as the main window stacks them.
struct Strips {
    // The services are filled before any view is created, and host is declared before the views,
    // so the host window already exists when the body calls host.Window().
    explicit Strips(FakeViewServices& services) : top(services), bottom(services), bar(services)
    {
        services.currentPath = SOUND;
        services.duration = 4;
        services.hasItem = true;
        services.itemDuration = 4;
        services.waveforms.Add(SOUND, MakeWaveform());
        // The top view sits at y 0 with CTopView's own height, the bar at y 500 with room for two
        // item rows plus 12 pixels (item height 30 gives 72), and the bottom view starts where the
        // bar ends.
        RECT topRect = {0, 0, 1000, CTopView::GetHeight()};
        top.Create(host.Window(), topRect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
        RECT barRect = {0, 500, 1000, 500 + 2 * bar.GetItemHeight() + 12};
        bar.Create(host.Window(), barRect);
        RECT bottomRect = {0, barRect.bottom, 1000, barRect.bottom + bottom.GetHeight()};
        bottom.Create(host.Window(), bottomRect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
        ViewHost::Pump(0);
    }

    ViewHost host{1000, 800};
    CTopView top;
    CBottomView bottom;
    CBookmarkBar bar;
};

void BenchDrawWaveform(Strips& strips)
{
    std::printf("Player strip's waveform, 3 000 stereo points (median of 50; goal 2 ms)\n");
    const WaveformPtr waveform = MakeWaveform();
    // The screen DC is needed only to make the 4000 x 100 bitmap DC, which is large enough for
    // both sizes drawn below.
    HDC screen = ::GetDC(nullptr);
    zel::CBitmapDC target(screen, 4000, 100);
    ::ReleaseDC(nullptr, screen);
    for (SIZE size : {SIZE{1000, 43}, SIZE{4000, 100}}) {
        // Clearing before each draw makes every run render the waveform again; the second
        // measurement leaves what the previous draw kept, so it times only the blending.
        const double rendered = MedianMilliseconds(50, [&] {
            strips.bottom.ClearWaveform();
            strips.bottom.DrawWaveform(target, 0, 0, size.cx, size.cy, waveform->duration, *waveform);
        });
        const double blended = MedianMilliseconds(50, [&] {
            strips.bottom.DrawWaveform(target, 0, 0, size.cx, size.cy, waveform->duration, *waveform);
        });
        std::printf("  %4ld x %3ld: %.2f ms rendered and blended, %.2f ms blending the kept overlay\n", size.cx,
                    size.cy, rendered, blended);
    }
}

// Shows the views' back buffers again without repainting them: what any
// paint costs at least under Wine.
void CopyToScreen(Strips& strips)
{
    // FALSE keeps the background from being erased, and UpdateWindow makes the view paint now, so
    // the time covers the paint itself.
    for (HWND view : {static_cast<HWND>(strips.top), static_cast<HWND>(strips.bottom)}) {
        ::InvalidateRect(view, nullptr, FALSE);
        ::UpdateWindow(view);
    }
}

// The 50 ms playback timer for 5 s: the meters drawn into the top view's
// back buffer and shown (or the whole top view repainted), the bottom view
// repainted for its new position.
void BenchPlayback(Strips& strips, FakeViewServices& services, bool repaintTop)
{
    // 5 s at 20 ticks a second gives 100 ticks.
    const int seconds = 5;
    Clock::duration busy{}, top{}, bottom{};
    const Clock::time_point start = Clock::now();
    for (int tick = 0; tick < seconds * 20; ++tick) {
        const Clock::time_point tickStart = Clock::now();
        // The position cycles through 0 .. 3.95 s in 80 steps, within the 4 s duration; the levels
        // change each tick (tick 3 gives 111 % 100 = 11, so 0.11).
        services.position = (tick % 80) * 0.05;
        services.levels[0] = (tick * 37 % 100) / 100.0;
        services.levels[1] = (tick * 53 % 100) / 100.0;
        strips.top.DrawLevelMeters();
        if (repaintTop) strips.top.Redraw();
        else ::RedrawWindow(strips.top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const Clock::time_point topDone = Clock::now();
        strips.bottom.Redraw();
        const Clock::time_point bottomDone = Clock::now();
        ViewHost::Pump(0);
        // The top time covers the meters and their showing, the bottom time only its Redraw, and
        // busy also includes the Pump after both.
        top += topDone - tickStart;
        bottom += bottomDone - topDone;
        busy += Clock::now() - tickStart;
        // Each tick is scheduled from the start time, not from the end of the previous one, so a
        // slow tick does not push the later ticks back; the wait keeps pumping messages.
        const Clock::time_point next = start + std::chrono::milliseconds(50 * (tick + 1));
        while (Clock::now() < next) ViewHost::Pump(1);
    }
    // busy / 5 gives milliseconds per second, and dividing by 10 gives the percentage of that
    // second: 25 ms is 2.5 %.
    const double perSecond = Milliseconds(busy) / seconds;
    std::printf("  top view %-24s %5.1f ms of UI-thread time per second (%.2f %%; goal 5 %%); a tick: top view "
                "%.2f ms, bottom view %.2f ms\n",
                repaintTop ? "repainted whole:" : "meters drawn and shown:", perSecond, perSecond / 10,
                Milliseconds(top) / (seconds * 20), Milliseconds(bottom) / (seconds * 20));
}

void BenchBookmarkBar(Strips& strips, const CString& iconFolder)
{
    auto root = std::make_shared<CBookmarkRootNode>();
    for (int k = 0; k < 50; ++k) {
        auto folder = std::make_shared<CBookmarkNode>(k + 1);
        CString name;
        name.Format(L"Bookmark folder %d", k + 1);
        folder->SetName(name);
        folder->barItemIndex = k + 1;
        CString icon;
        // Every fifth folder (k = 4, 9 .. 49) gets a missing file, which makes 10; the others use
        // k - k / 5, so k = 48 gives icon39 and the present icons span icon0 .. icon39.
        icon.Format(k % 5 == 4 ? L"%s\\missing%d.ico" : L"%s\\icon%d.ico", iconFolder.GetString(), k - k / 5);
        folder->SetIconFile(icon);
        root->AddChild(folder);
    }
    strips.bar.SetRootNode(root);
    // The first paint is timed on its own, because the printout counts it as the one that loads
    // the icons.
    const Clock::time_point start = Clock::now();
    strips.bar.Paint();
    const double first = Milliseconds(Clock::now() - start);
    const double paint = MedianMilliseconds(50, [&] { strips.bar.Paint(); });
    // Redraw is timed apart from Paint because it also copies the bar to the screen.
    const double redraw = MedianMilliseconds(50, [&] { strips.bar.Redraw(); });
    std::printf("Bookmark bar with 50 items, 10 icon files missing: first paint %.2f ms (loads the %zu icons in "
                "view), then %.2f ms (goal 10 ms); with the copy to the screen %.2f ms\n",
                first, strips.bar.GetIconCache().GetCount(), paint, redraw);
}

void BenchGdiObjects(Strips& strips, FakeViewServices& services)
{
    std::printf("GDI table slot of a new object before and after 10 000 paints (goal: steady)\n");
    const struct {
        const char* name;
        std::function<void(int)> paint;
    } views[] = {
        {"top view", [&](int i) {
             services.levels[0] = (i % 10) / 10.0;
             strips.top.DrawLevelMeters();
             strips.top.Redraw();
         }},
        {"bottom view", [&](int i) {
             services.position = (i % 80) * 0.05;
             // Clearing every 100 paints puts the full waveform rendering into the run as well as
             // the blending.
             if (i % 100 == 0) strips.bottom.ClearWaveform();
             strips.bottom.Redraw();
         }},
        {"bookmark bar", [&](int i) {
             // i / 100 % 50 runs over the indices 0..49 twice, so this must run after
             // BenchBookmarkBar has given the bar its 50 folders.
             if (i % 100 == 0) strips.bar.SetDropHighlight(strips.bar.GetItems()[i / 100 % 50]);
             strips.bar.Redraw();
         }},
    };
    for (const auto& view : views) {
        // One paint runs before the slot is read, so objects made on the first paint are already
        // there and do not show as growth.
        view.paint(0);
        const unsigned before = NewGdiSlot();
        for (int i = 0; i < 10000; ++i) view.paint(i);
        ViewHost::Pump(0);
        std::printf("  %-12s %u, %u\n", view.name, before, NewGdiSlot());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0); // figures show as they come
    ::OleInitialize(nullptr);
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    {
        // The braces destroy the strips and services before OleUninitialize; services is declared
        // first, so it outlives the views that use it.
        FakeViewServices services;
        Strips strips(services);
        BenchDrawWaveform(strips);
        std::printf("Top and bottom view at 20 Hz during playback, for 5 s\n");
        BenchPlayback(strips, services, false);
        BenchPlayback(strips, services, true);
        std::printf("  copying both back buffers to the screen alone: %.2f ms a tick\n",
                    MedianMilliseconds(100, [&] { CopyToScreen(strips); }));
        // The icon folder comes from the first argument, or the current folder if none is given.
        BenchBookmarkBar(strips, argc > 1 ? CString(argv[1]) : CString(L"."));
        BenchGdiObjects(strips, services);
    }
    ::OleUninitialize();
    return 0;
}
