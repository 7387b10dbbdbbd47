// The search's speed under Wine: 10 000, 50 000 and 200 000 items with
// catalogue records, each query matched over the folder map, sorted and
// shown in the list (SetItems and one repaint), as a search of the program
// does; the first search of a library builds the items' search texts and is
// printed apart. Then, on the application with its views, the next command
// in a folder of 50 000 items and the selection of that folder until painted.
// Each figure is printed beside its goal. Run by bench/app/search.sh.
#include "Application.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "FakeViewServices.h"
#include "MatchingItems.h"
#include "ListHeaderView.h"
#include "ListSort.h"
#include "ListView.h"
#include "Path.h"
#include "ViewHost.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Converts a clock duration to milliseconds as a double, keeping fractions such as 0.4 ms.
double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// A value equal to its goal counts as met.
const char* Verdict(double value, double goal) { return value <= goal ? "met" : "NOT met"; }

// Reports the peak working set of this process so far, in MB. The call's result is not checked, so
// on failure the counters stay zero and 0 MB is printed.
double PeakWorkingSetMegaBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

const wchar_t* const WORDS[] = {L"kick", L"snare", L"hat", L"loop", L"bass", L"pad", L"vox", L"fx", L"drum", L"perc"};

// count items in folders of 500, every third with a sample record and every
// fifth with a music record.
FolderItemMap MakeLibrary(size_t count)
{
    // The fixed seed makes every run, and every library size, draw the same values. Item i always
    // gets the same words and numbers, so the first 10 000 items of the larger libraries match the
    // smallest one.
    std::mt19937 random(11);
    FolderItemMap folders;
    for (size_t i = 0; i < count; ++i) {
        auto item = std::make_shared<CListItem>();
        CString folder, path;
        // Items are grouped 500 per folder: item 1234 lands in "d:\sounds\pack 0002\" (1234 / 500
        // = 2), and 200 000 items make 400 folders. The map key is written in lower case while the
        // item path keeps its capitals.
        folder.Format(L"d:\\sounds\\pack %04u\\", static_cast<unsigned>(i / 500));
        path.Format(L"D:\\Sounds\\Pack %04u\\%s %s %06u.wav", static_cast<unsigned>(i / 500),
                    WORDS[random() % 10], WORDS[random() % 10], static_cast<unsigned>(i));
        item->SetPath(path);
        // Durations fall between 0 and 29.999 s, and tempos between 80 and 159.
        item->duration = (random() % 30000) / 1000.0;
        item->tempo = 80 + random() % 80;
        if (i % 3 == 0) {
            auto sample = std::make_shared<CListItem::CSampleParams>();
            sample->sampleName.Format(L"%s %u", WORDS[random() % 10], static_cast<unsigned>(i));
            sample->sampleType = L"L";
            sample->genre = L"House";
            sample->instrument = L"Drums";
            item->SetSampleParams(sample);
        }
        if (i % 5 == 0) {
            auto music = std::make_shared<CListItem::CMusicParams>();
            music->titleEn = music->titleJp = L"Night drive";
            music->descriptionEn = music->descriptionJp = L"Warm synth pads over a slow beat";
            music->keyword = L"retro";
            item->SetMusicParams(music);
        }
        folders[folder].push_back(item);
    }
    return folders;
}

// Holds a header and a list view that refer to each other, created on their own 1000×700 host
// window: the header across the top at its fixed height, the list below it. The sort callback
// captures the columns pointer, so the columns stay alive as long as the list keeps the callback,
// and it sorts by file name.
struct Views {
    explicit Views(FakeViewServices& services)
        : header(std::make_shared<CListHeaderView>(services)), list(std::make_shared<CListView>(services))
    {
        header->SetListView(list);
        list->SetHeaderView(header);
        std::shared_ptr<CListColumns> columns = header->GetColumns();
        columns->sortColumn = COLUMN_FILE_NAME;
        list->SetOnSort([columns](ListItemVector* items) { SortListItems(*columns, *items); });
        RECT headerRect = {0, 0, 1000, CListHeaderView::GetHeight()};
        header->Create(host.Window(), headerRect);
        RECT listRect = {0, CListHeaderView::GetHeight(), 1000, 700};
        list->Create(host.Window(), listRect);
    }
    // Clears the header's link to the list that the constructor set.
    ~Views() { header->SetListView(nullptr); }

    // host is declared before header and list, so it is built first. The constructor body creates
    // both views on host.Window().
    ViewHost host{1000, 700};
    std::shared_ptr<CListHeaderView> header;
    std::shared_ptr<CListView> list;
};

// Next (nothing playing: the selection moves) and the selection of the
// folder, each timed until the list has painted.
void BenchFolderOf50000()
{
    CApplication app;
    ViewHost host{1000, 700};
    app.GetEditor()->Create(host.Window());
    // The main form sizes the editor's base view in the program; left at its
    // default size the views would lie clipped in it and never paint.
    ::MoveWindow(app.GetEditor()->GetBaseView()->m_hWnd, 0, 0, 1000, 700, TRUE);
    std::shared_ptr<CListView> list = app.GetEditor()->GetListView();
    auto big = std::make_shared<CContentTopNode>();
    big->SetPath(L"D:\\Sounds\\Big");
    auto small = std::make_shared<CContentTopNode>();
    small->SetPath(L"D:\\Sounds\\Small");
    app.GetContentRoot()->AddChild(big);
    app.GetContentRoot()->AddChild(small);
    // All 50 000 items go under the big node's folder key. Their paths are rewritten into that
    // folder, for example "D:\Sounds\Big\kick hat 000123.wav", and the index in each name keeps
    // them distinct.
    ListItemVector& items = app.GetFolderItemMap()[zel::MakeFolderKey(big->GetPath())];
    for (const auto& [folder, folderItems] : MakeLibrary(50000))
        for (const ListItemPtr& item : folderItems) {
            item->SetPath(big->GetPath() + L"\\" + zel::ExtractFileName(item->GetPath()));
            items.push_back(item);
        }

    std::vector<double> selects;
    // Each run first selects the small folder and pumps the queued messages. Selecting big is then
    // a real change with no paint still pending, and UpdateWindow paints synchronously, so the
    // measured time includes the paint.
    for (int run = 0; run < 5; ++run) {
        app.SelectNode(small);
        ViewHost::Pump();
        const Clock::time_point start = Clock::now();
        app.SelectNode(big);
        ::UpdateWindow(*list);
        selects.push_back(Milliseconds(Clock::now() - start));
    }
    // With the five times sorted, index 2 is the median.
    std::sort(selects.begin(), selects.end());
    std::printf("Selecting a folder of 50 000 items until painted: median %.1f ms of 5 (goal <= 50 ms: %s)\n",
                selects[2], Verdict(selects[2], 50));

    // Starting from item 25 000, the 21 steps stay far from the end of the 50 000-row list.
    SelectListItem(*list, list->GetItem(25000));
    std::vector<double> steps;
    for (int run = 0; run < 21; ++run) {
        const ListItemPtr before = list->GetFirstSelectedItem();
        const Clock::time_point start = Clock::now();
        app.PlayNextItem();
        ::UpdateWindow(*list);
        steps.push_back(Milliseconds(Clock::now() - start));
        // If the selection did not move, the step is reported, since its time would not measure a
        // real move.
        if (list->GetFirstSelectedItem() == before) std::printf("  next did not move the selection\n");
    }
    // With the 21 times sorted, index 10 is the median.
    std::sort(steps.begin(), steps.end());
    std::printf("Next in a folder of 50 000 items until the new row is painted (nothing playing, "
                "auto play on): median %.1f ms of 21 (goal <= 15 ms: %s)\n",
                steps[10], Verdict(steps[10], 15));
}

} // namespace

int wmain()
{
    FakeViewServices services;
    const struct {
        const char* name;
        const wchar_t* text;
    } queries[] = {
        {"1 word", L"kick"},
        {"5 words", L"kick snare wav 1 0"},
        {"alternatives", L"kick | snare | hat"},
        {"exclusion", L"loop -bass"},
        {"no match", L"zzzz"},
    };
    std::printf("Search with sort and display (median of 5; goals: 50 000 items <= 25 ms, 200 000 <= 100 ms)\n");
    for (size_t count : {size_t(10000), size_t(50000), size_t(200000)}) {
        // A new library and new views are made for each size, so one size's items and list state
        // do not carry into the next.
        const FolderItemMap folders = MakeLibrary(count);
        Views views(services);
        {
            const Clock::time_point start = Clock::now();
            ListItemVector results;
            FindMatchingItems(folders, CSearchQuery(queries[0].text), results);
            std::printf("  %6zu items, first search (builds the search texts): matching %.1f ms\n", count,
                        Milliseconds(Clock::now() - start));
        }
        // The 10 000-item size has no goal. Its 0 skips the verdict at the goal check further
        // down.
        const double goal = count == 50000 ? 25 : count == 200000 ? 100 : 0;
        for (const auto& query : queries) {
            std::vector<double> times, matches;
            size_t found = 0;
            // Both times start at the same moment, so the total includes the matching. found is
            // read before the results are moved into the list.
            for (int run = 0; run < 5; ++run) {
                const Clock::time_point start = Clock::now();
                ListItemVector results;
                FindMatchingItems(folders, CSearchQuery(query.text), results);
                matches.push_back(Milliseconds(Clock::now() - start));
                found = results.size();
                views.list->SetItems(std::move(results));
                views.list->Redraw();
                times.push_back(Milliseconds(Clock::now() - start));
            }
            std::sort(times.begin(), times.end());
            std::sort(matches.begin(), matches.end());
            std::printf("  %6zu items, %-12s %6zu found: %7.1f ms (matching alone %5.1f ms)", count, query.name,
                        found, times[2], matches[2]);
            if (goal > 0) std::printf("  (goal <= %.0f ms: %s)", goal, Verdict(times[2], goal));
            std::printf("\n");
        }
        // The peak covers the whole process up to this point, and the largest library is the one
        // built last.
        if (count == 200000) std::printf("  peak working set with 200 000 items: %.0f MB\n", PeakWorkingSetMegaBytes());
    }
    BenchFolderOf50000();
    return 0;
}
