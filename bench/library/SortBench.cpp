// SortListItems on 50 000 generated items: one, two and three keys of each
// comparator kind, a first sort of a shuffled list against a re-sort of the
// already sorted list, and beside them a minimal sort (names taken once, one
// stable sort of the pointers by name) as the yardstick. Run by hand: scripts/wine-run.sh .../sort_bench.exe
#include "ListSort.h"
#include "TextTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every case and the yardstick sort the same number of items, and each figure printed is the
// median of RUNS runs.
constexpr size_t ITEM_COUNT = 50000;
constexpr int RUNS = 5;

// The fixed seed makes every run and every case sort the same items in the same starting order.
// pick(n) returns 0 to n-1 by modulo.
ListItemVector GenerateItems()
{
    static const wchar_t* const GENRES[] = {L"House", L"Techno", L"Jazz", L"Rock", L"Pop", L"Ambient",
                                            L"Funk", L"Soul", L"Trance", L"Dub", L"Latin", L"Drum'n'Bass"};
    static const wchar_t* const INSTRUMENTS[] = {L"Drums", L"Bass", L"Piano", L"Guitar", L"Synth", L"Voice"};
    static const int RATES[] = {22050, 44100, 48000, 96000};
    static const int BITS[] = {8, 16, 24};
    std::mt19937 random(12345);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    ListItemVector items;
    items.reserve(ITEM_COUNT);
    for (size_t i = 0; i < ITEM_COUNT; ++i) {
        auto item = std::make_shared<CListItem>();
        CString path;
        // Pack numbers run 00 to 39 and file numbers 0 to 19999, so genre and number pairs can
        // repeat across the 50 000 items.
        path.Format(L"D:\\Sounds\\Pack %02d\\%ls %05d.wav", pick(40), GENRES[pick(12)], pick(20000));
        item->SetPath(path);
        item->sampleRate = RATES[pick(4)];
        item->bits = BITS[pick(3)];
        item->channels = 1 + pick(2);
        item->SetStereoText(item->channels > 1 ? L"S" : L"M");
        item->duration = pick(600000) / 1000.0;
        // Tempo stays 0 for about three items in ten (pick(10) below 3); the rest get 60 to 180.
        item->tempo = pick(10) < 3 ? 0 : 60 + pick(121);
        // About one item in five gets no genre and one in five no instrument, so the text columns
        // hold empty values.
        if (pick(5) > 0) item->SetGenre(GENRES[pick(12)]);
        if (pick(5) > 0) item->SetInstrument(INSTRUMENTS[pick(6)]);
        // About one item in three gets sample parameters: a type of one letter, beat 0 to 4 and
        // bar 0 to 8.
        if (pick(3) == 0) {
            auto sample = std::make_shared<CListItem::CSampleParams>();
            sample->sampleName = path;
            sample->sampleType = CString(L"MELPSOAX"[pick(8)]);
            sample->beatId = pick(5);
            sample->barCount = pick(9);
            item->SetSampleParams(sample);
        }
        items.push_back(item);
    }
    return items;
}

// File name always takes rank 0 and the listed columns ranks 1 to n. Example: {COLUMN_FILE_NAME,
// COLUMN_GENRE} first sets file name to 0, then to 1, and genre to 2.
CListColumns Keys(const std::vector<int>& types)
{
    CListColumns columns;
    columns.Find(COLUMN_FILE_NAME)->sortRank = 0;
    for (size_t i = 0; i < types.size(); ++i) columns.Find(types[i])->sortRank = static_cast<int>(i) + 1;
    return columns;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy; with RUNS 5 it returns the third smallest value.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    texts.Load(0);
    const ListItemVector generated = GenerateItems();
    struct {
        const char* kind;
        std::vector<int> keys;
    } cases[] = {
        {"file name", {COLUMN_FILE_NAME}},
        {"file name", {COLUMN_FILE_NAME, COLUMN_GENRE}},
        {"file name", {COLUMN_FILE_NAME, COLUMN_GENRE, COLUMN_TEMPO}},
        {"ordinal", {COLUMN_STEREO_MONO}},
        {"ordinal", {COLUMN_STEREO_MONO, COLUMN_GENRE}},
        {"ordinal", {COLUMN_STEREO_MONO, COLUMN_GENRE, COLUMN_TEMPO}},
        {"text, empties last", {COLUMN_GENRE}},
        {"text, empties last", {COLUMN_GENRE, COLUMN_INSTRUMENTS}},
        {"text, empties last", {COLUMN_GENRE, COLUMN_INSTRUMENTS, COLUMN_SAMPLE_TYPE}},
        {"numeric", {COLUMN_SAMPLE_RATE}},
        {"numeric", {COLUMN_SAMPLE_RATE, COLUMN_SAMPLE_BITS}},
        {"numeric", {COLUMN_SAMPLE_RATE, COLUMN_SAMPLE_BITS, COLUMN_CHANNELS}},
        {"number, empties last", {COLUMN_TEMPO}},
        {"number, empties last", {COLUMN_TEMPO, COLUMN_SAMPLE_BEAT}},
        {"number, empties last", {COLUMN_TEMPO, COLUMN_SAMPLE_BEAT, COLUMN_SAMPLE_BAR}},
    };

    std::vector<double> minimal;
    for (int run = 0; run < RUNS; ++run) {
        // Copies only the shared pointers, so every run starts from the generated order without
        // touching the items.
        ListItemVector items = generated;
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::pair<std::wstring, CListItem*>> named;
        named.reserve(items.size());
        // The names are read once into the pairs, and that time is counted, so the sort compares
        // only cached strings.
        for (const ListItemPtr& item : items) named.emplace_back(item->GetColumnText(COLUMN_FILE_NAME).str(), item.get());
        std::stable_sort(named.begin(), named.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        minimal.push_back(Milliseconds(std::chrono::steady_clock::now() - t0));
    }
    const double yardstick = Median(minimal);
    std::printf("SortListItems, %zu items, median of %d runs (ms)\n", ITEM_COUNT, RUNS);
    std::printf("minimal sort by file name: %.1f ms\n", yardstick);
    std::printf("%-22s %4s %10s %10s %8s %10s\n", "comparator", "keys", "first", "re-sort", "ratio", "/minimal");
    double worstThreeKeys = 0;
    for (const auto& c : cases) {
        const CListColumns columns = Keys(c.keys);
        std::vector<double> first, again;
        for (int run = 0; run < RUNS; ++run) {
            ListItemVector items = generated;
            // The first call sorts the shuffled order and the second re-sorts the list it just
            // sorted. A ratio below 1 means the re-sort is cheaper.
            auto t0 = std::chrono::steady_clock::now();
            SortListItems(columns, items);
            auto t1 = std::chrono::steady_clock::now();
            SortListItems(columns, items);
            auto t2 = std::chrono::steady_clock::now();
            first.push_back(Milliseconds(t1 - t0));
            again.push_back(Milliseconds(t2 - t1));
        }
        const double f = Median(first), a = Median(again);
        // Only the three-key cases feed the goal line, which keeps the slowest of their median
        // first sorts.
        if (c.keys.size() == 3) worstThreeKeys = std::max(worstThreeKeys, f);
        std::printf("%-22s %4zu %10.1f %10.1f %8.2f %10.2f\n", c.kind, c.keys.size(), f, a, a / f, f / yardstick);
    }
    std::printf("slowest first sort with three keys: %.1f ms (goal: under 150 ms)\n", worstThreeKeys);
    return 0;
}
