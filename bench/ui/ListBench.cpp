// The sound list's speed under Wine: a full repaint with 1 000, 50 000 and
// 200 000 items, with and without the waveform column; 500 wheel steps;
// SetItems with its sort of 50 000 items; the GDI objects over 10 000
// paints; and how long a long file's waveform takes to arrive while the list
// repaints every 100 ms, against no repaints. Run by bench/ui/list.sh, which
// passes the long WAV file.
#include "IViewServices.h"
#include "ListHeaderView.h"
#include "ListSort.h"
#include "ListView.h"
#include "UiBenchSupport.h"
#include "ViewHost.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Converts any steady-clock duration into fractional milliseconds.
double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Lower or equal counts as met, e.g. 5.9 ms against 6 ms.
const char* Verdict(double value, double goal) { return value <= goal ? "met" : "NOT met"; }

// Gives the views a hidden tree pane, a fixed width of 290 and no-op layout, and owns the waveform
// factory, waveform list and folder items that every Views instance shares, so benches clear them
// between runs.
class BenchServices : public IViewServices {
public:
    CWaveformFactory& GetWaveformFactory() override { return factory; }
    CWaveformList& GetWaveformList() override { return waveforms; }
    int GetWaveformDrawType() const override { return 1; }
    bool IsTreePaneShown() const override { return false; }
    int GetTreeWidth() const override { return 290; }
    void SetTreeWidth(int) override {}
    void Layout() override {}
    const FolderItemMap& GetFolderItems() const override { return folderItems; }

    CWaveformFactory factory;
    FolderItemMap folderItems;
    CWaveformList waveforms;
};

ListItemVector MakeItems(size_t count)
{
    // The fixed seed makes every call of the same count produce the same items; paths draw from 40
    // packs and a million numbers, so duplicates can occur, and durations run 0 to 29.999 s.
    std::mt19937 random(7);
    ListItemVector items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto item = std::make_shared<CListItem>();
        CString path;
        path.Format(L"D:\\Sounds\\Pack %02u\\Loop %06u.wav", static_cast<unsigned>(random() % 40),
                    static_cast<unsigned>(random() % 1000000));
        item->SetPath(path);
        item->duration = (random() % 30000) / 1000.0;
        item->sampleRate = 44100;
        item->bits = 16;
        item->channels = 2;
        item->SetMemo(L"memo");
        items.push_back(item);
    }
    return items;
}

// The list and its header in a host window, as the program lays them out.
struct Views {
    // Shows only columns whose type is at most COLUMN_USER_TAG plus the waveform column, places
    // file name, waves and time first, links header and list both ways, and stacks the header
    // above the list within 1000 x 700.
    explicit Views(BenchServices& services)
        : header(std::make_shared<CListHeaderView>(services)), list(std::make_shared<CListView>(services))
    {
        CListColumns& columns = *header->GetColumns();
        for (const ListColumnPtr& column : columns.columns)
            column->visible = column->type <= COLUMN_USER_TAG || column->type == COLUMN_WAVES;
        columns.Reorder({COLUMN_FILE_NAME, COLUMN_WAVES, COLUMN_TIME});
        columns.Find(COLUMN_WAVES)->width = 300;
        header->SetListView(list);
        list->SetHeaderView(header);
        RECT headerRect = {0, 0, 1000, CListHeaderView::GetHeight()};
        header->Create(host.Window(), headerRect);
        RECT listRect = {0, CListHeaderView::GetHeight(), 1000, 700};
        list->Create(host.Window(), listRect);
    }
    // Clears the header's link to the list before the members are destroyed.
    ~Views() { header->SetListView(nullptr); }
    void ShowWaves(bool show) { header->GetColumns()->Find(COLUMN_WAVES)->visible = show; }

    // Declared first, so it is constructed before header and list and destroyed after them.
    ViewHost host{1000, 700};
    std::shared_ptr<CListHeaderView> header;
    std::shared_ptr<CListView> list;
};

// Redraw: the back buffer and its copy to the screen; or Paint: the back buffer alone.
double MedianPaint(CListView& list, int runs, bool toScreen)
{
    // Sorts the runs and takes the middle; for 30 runs that is times[15], the upper of the two
    // middle values.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        if (toScreen) list.Redraw();
        else list.Paint();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BenchPaint(BenchServices& services)
{
    std::printf("Full repaint of the list (median of 30; goal: a few ms, 200 000 within 1.2x of 1 000)\n");
    for (bool waves : {false, true}) {
        double first = 0;
        // A fresh Views for each size, so no state carries over from the previous count.
        for (size_t count : {size_t(1000), size_t(50000), size_t(200000)}) {
            Views views(services);
            views.ShowWaves(waves);
            ListItemVector items = MakeItems(count);
            views.list->SetItems(items);
            views.list->Redraw();
            // Scrolled to the middle; the rows in view have their waveforms.
            const int middle = static_cast<int>(count / 2);
            // Scroll position is in pixels: row count / 2 times row height, e.g. row 25 000 for 50
            // 000 items.
            views.list->m_vAxis.position = middle * views.list->GetRowHeight();
            // Waveforms for up to 40 rows from the middle, stopping at the end of the list.
            for (int i = middle; i < middle + 40 && i < static_cast<int>(count); ++i)
                services.waveforms.Add(items[i]->GetPath(), MakeWaveform());
            views.list->Redraw();
            const double median = MedianPaint(*views.list, 30, true);
            const double buffer = MedianPaint(*views.list, 30, false);
            // 1 000 is the first size of each pass, so its ratio is always 1.00 and later sizes
            // divide by it.
            if (count == 1000) first = median;
            std::printf("  %-13s %7zu items: %6.2f ms  (%.2fx of 1 000); back buffer alone %6.2f ms\n",
                        waves ? "with waves" : "without waves", count, median, median / first, buffer);
            // Empties the shared services so the next size starts with no cached waveforms.
            services.waveforms.Clear();
            services.factory.Clear();
        }
    }
}

void BenchWheel(BenchServices& services)
{
    Views views(services);
    views.ShowWaves(false);
    views.list->SetItems(MakeItems(50000));
    views.list->Redraw();
    Clock::duration wheel{};
    Clock::duration paint{};
    // Each step sends one notch down (-WHEEL_DELTA in the high word); SendMessageW returns after
    // handling, then UpdateWindow paints synchronously, so the two times split scrolling from
    // painting.
    for (int i = 0; i < 500; ++i) {
        const Clock::time_point start = Clock::now();
        ::SendMessageW(*views.list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        const Clock::time_point scrolled = Clock::now();
        ::UpdateWindow(*views.list);
        wheel += scrolled - start;
        paint += Clock::now() - scrolled;
    }
    const Clock::time_point barsStart = Clock::now();
    // Averaged over 50 calls to isolate the scroll bar cost within a step.
    for (int i = 0; i < 50; ++i) views.list->UpdateScrollBars();
    const double bars = Milliseconds(Clock::now() - barsStart) / 50;
    const double total = Milliseconds(wheel + paint);
    std::printf("500 wheel steps, each painted (50 000 items): %.0f ms, %.2f ms a step (goal <= 6 ms: %s); "
                "of a step %.2f ms scrolling (setting both scroll bars alone: %.2f ms), %.2f ms painting\n",
                total, total / 500, Verdict(total / 500, 6), Milliseconds(wheel) / 500, bars,
                Milliseconds(paint) / 500);
}

void BenchSetItems(BenchServices& services)
{
    Views views(services);
    std::shared_ptr<CListColumns> columns = views.header->GetColumns();
    // The lambda holds the columns by shared_ptr, so they stay alive as long as the callback.
    views.list->SetOnSort([columns](ListItemVector* items) { SortListItems(*columns, *items); });
    std::vector<double> times;
    std::vector<double> sorts;
    for (int run = 0; run < 5; ++run) {
        ListItemVector items = MakeItems(50000);
        const Clock::time_point start = Clock::now();
        views.list->SetItems(items);
        times.push_back(Milliseconds(Clock::now() - start));
        // A second, unsorted set, so the standalone sort does not start from items already sorted
        // by SetItems.
        ListItemVector again = MakeItems(50000);
        const Clock::time_point sortStart = Clock::now();
        SortListItems(*columns, again);
        sorts.push_back(Milliseconds(Clock::now() - sortStart));
    }
    // With five runs, index 2 after sorting is the median.
    std::sort(times.begin(), times.end());
    std::sort(sorts.begin(), sorts.end());
    std::printf("SetItems with the sort of 50 000 items: median %.0f ms of 5 (goal <= 150 ms: %s); the sort alone %.0f ms\n",
                times[2], Verdict(times[2], 150), sorts[2]);
}

void BenchGdiObjects(BenchServices& services)
{
    Views views(services);
    ListItemVector items = MakeItems(1000);
    views.list->SetItems(items);
    for (int i = 0; i < 40; ++i) services.waveforms.Add(items[i]->GetPath(), MakeWaveform());
    views.list->Redraw();
    const unsigned before = NewGdiSlot();
    for (int i = 0; i < 10000; ++i) {
        // Every 100 paints the selection moves to item (i / 100) % 40, cycling through the rows
        // that have waveforms; i = 4100 selects item 1.
        if (i % 100 == 0) views.list->SelectItems({items[i / 100 % 40]});
        views.list->Redraw();
    }
    // Compared with the slot before the 10 000 paints; the printed goal is that the two stay
    // steady.
    const unsigned after = NewGdiSlot();
    std::printf("GDI table slot of a new object before and after 10 000 paints: %u, %u (goal: steady)\n", before,
                after);
    services.waveforms.Clear();
}

// Milliseconds until the file's waveform is taken, or -1 after the limit.
double WaitForWaveform(BenchServices& services, CListView* list, const CString& path, double limit)
{
    const Clock::time_point start = Clock::now();
    Clock::time_point lastPaint = start;
    while (Milliseconds(Clock::now() - start) < limit) {
        // Pumps pending messages, then sleeps 5 ms so the loop does not spin.
        ViewHost::Pump(0);
        ::Sleep(5);
        // A null list means no repaints; otherwise the list is redrawn at most once per 100 ms.
        if (list && Milliseconds(Clock::now() - lastPaint) >= 100) {
            list->Redraw();
            lastPaint = Clock::now();
        }
        CWaveformFactory::Results results;
        // Results are taken each pass and matched on the exact path key; any result for another
        // path is dropped.
        if (services.factory.TakeResults(results) && results.count(path)) return Milliseconds(Clock::now() - start);
    }
    return -1;
}

void BenchLongFile(BenchServices& services, const CString& file)
{
    // Lowercased because the results are matched against this lowercase form.
    CString key = file;
    key.MakeLower();
    services.factory.SetSelectedPath(file);
    services.factory.Request(file, false, 3000, 0);
    // Baseline: the same request with no list and no repaints.
    const double alone = WaitForWaveform(services, nullptr, key, 60000);

    Views views(services);
    auto item = std::make_shared<CListItem>();
    item->SetPath(file);
    item->sampleRate = 44100;
    views.list->SetItems({item});
    views.list->Redraw(); // asks for the waveform
    // The same file measured again while the list repaints every 100 ms.
    const double repainted = WaitForWaveform(services, views.list.get(), key, 60000);
    std::printf("Long file's waveform, selected: %.0f ms alone, %.0f ms while the list repaints every 100 ms "
                "(%.2fx; goal 1.5x)\n",
                alone, repainted, repainted / alone);

    // Empties the caches and clears the selection so the next request is for an unselected file.
    services.factory.Clear();
    services.waveforms.Clear();
    services.factory.SetSelectedPath(L"");
    views.list->Redraw();
    // The limit is the larger of three times the baseline and 2 s, e.g. 900 ms alone gives 2 700
    // ms; -1 means the waveform did not arrive in time.
    const double unselected = WaitForWaveform(services, views.list.get(), key, std::max(3 * alone, 2000.0));
    if (unselected < 0)
        std::printf("  not selected, repainted every 100 ms: not arrived after %.0f ms (each repaint cancels it)\n",
                    std::max(3 * alone, 2000.0));
    else
        std::printf("  not selected, repainted every 100 ms: %.0f ms\n", unselected);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0); // figures show as they come
    ::OleInitialize(nullptr);
    {
        // Scoped so the services and their factory are destroyed before OleUninitialize.
        BenchServices services;
        BenchPaint(services);
        BenchWheel(services);
        BenchSetItems(services);
        BenchGdiObjects(services);
        // The long-file bench runs only when a file path is passed as the first argument.
        if (argc > 1) BenchLongFile(services, argv[1]);
    }
    ::OleUninitialize();
    return 0;
}
