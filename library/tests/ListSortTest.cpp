/*
 * Tests SortListItems and CListSorter, which order list items by the ranked sort keys of a
 * CListColumns table. Items are built from a name, tempo, genre and sample rate; each case sets
 * ranks or a sort column and compares the resulting file-name order. The tests pin several rules:
 * empty values go last in ascending order, ties end with a case-sensitive name comparison that
 * keeps starting order for equal names, and hidden columns give no key. CListSorter must give the
 * same result as SortListItems even when it reuses an order it kept, and a large random run is
 * checked against std::stable_sort.
 */
#include "CStringPrint.h"
#include "ListSort.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

namespace {

struct ItemValues {
    const wchar_t* name;
    double tempo;
    const wchar_t* genre;
    int sampleRate;
};

// Each item lies in D:\s\, so its file-name column is exactly the given name.
ListItemVector Items(const std::vector<ItemValues>& values)
{
    ListItemVector items;
    for (const ItemValues& s : values) {
        auto item = std::make_shared<CListItem>();
        item->SetPath(CString(L"D:\\s\\") + s.name);
        item->tempo = s.tempo;
        item->SetGenre(s.genre);
        item->sampleRate = s.sampleRate;
        items.push_back(item);
    }
    return items;
}

std::vector<CString> Names(const ListItemVector& items)
{
    std::vector<CString> names;
    for (const ListItemPtr& item : items) names.push_back(item->GetColumnText(COLUMN_FILE_NAME));
    return names;
}

// Columns with no key at all: neither a rank nor a sort column.
CListColumns NoKeys()
{
    CListColumns columns;
    // The default table gives the file name rank 1, and clearing it leaves only the final
    // tie-break.
    columns.Find(COLUMN_FILE_NAME)->sortRank = 0;
    return columns;
}

void Rank(CListColumns& c, int type, int rank, int order)
{
    // Rank 0 means no key, ranks from 1 give the key order, and order 1 is descending.
    c.Find(type)->sortRank = rank;
    c.Find(type)->sortOrder = order;
}

} // namespace

TEST(ListSortTest, KeysRulesAndTieBreaks)
{
    // Items a..f; their starting order is the vector's order.
    const std::vector<ItemValues> base = {
        {L"b.wav", 120, L"Rock", 44100}, {L"a.wav", 0, L"", 48000},     {L"c.wav", 90, L"Jazz", 44100},
        {L"Zeta.wav", 0, L"Rock", 22050}, {L"alpha.wav", 90, L"", 44100}, {L"d.wav", 120, L"Jazz", 0},
    };
    using Setup = std::function<void(CListColumns&)>;
    // In the tempo case, alpha and c (90) come first by name, then b and d (120), then Zeta and a,
    // whose tempo 0 counts as empty. Zeta sorts before a because upper-case letters come before
    // lower-case ones. The sample-rate case does not treat zero as empty.
    struct {
        const char* what;
        Setup setup;
        std::vector<CString> order;
    } cases[] = {
        {"no key: file names case-sensitively", [](CListColumns&) {},
         {L"Zeta.wav", L"a.wav", L"alpha.wav", L"b.wav", L"c.wav", L"d.wav"}},
        {"tempo ascending: empties last, ties by name",
         [](CListColumns& c) { Rank(c, COLUMN_TEMPO, 1, 0); },
         {L"alpha.wav", L"c.wav", L"b.wav", L"d.wav", L"Zeta.wav", L"a.wav"}},
        {"tempo descending: empties first, the name tie-break is not reversed",
         [](CListColumns& c) { Rank(c, COLUMN_TEMPO, 1, 1); },
         {L"Zeta.wav", L"a.wav", L"b.wav", L"d.wav", L"alpha.wav", L"c.wav"}},
        {"genre then tempo descending",
         [](CListColumns& c) { Rank(c, COLUMN_GENRE, 1, 0); Rank(c, COLUMN_TEMPO, 2, 1); },
         {L"d.wav", L"c.wav", L"Zeta.wav", L"b.wav", L"a.wav", L"alpha.wav"}},
        {"sample rate: numeric, zero first",
         [](CListColumns& c) { Rank(c, COLUMN_SAMPLE_RATE, 1, 0); },
         {L"d.wav", L"Zeta.wav", L"alpha.wav", L"b.wav", L"c.wav", L"a.wav"}},
        {"three keys: rate, genre descending, tempo",
         [](CListColumns& c) { Rank(c, COLUMN_SAMPLE_RATE, 1, 0); Rank(c, COLUMN_GENRE, 2, 1); Rank(c, COLUMN_TEMPO, 3, 0); },
         {L"d.wav", L"Zeta.wav", L"alpha.wav", L"b.wav", L"c.wav", L"a.wav"}},
        {"file name descending",
         [](CListColumns& c) { Rank(c, COLUMN_FILE_NAME, 1, 1); },
         {L"d.wav", L"c.wav", L"b.wav", L"alpha.wav", L"a.wav", L"Zeta.wav"}},
        {"hidden sort column: keys from the ranks alone",
         [](CListColumns& c) { Rank(c, COLUMN_TEMPO, 1, 0); c.Find(COLUMN_GENRE)->visible = false; c.sortColumn = COLUMN_GENRE; c.sortOrder = 1; },
         {L"alpha.wav", L"c.wav", L"b.wav", L"d.wav", L"Zeta.wav", L"a.wav"}},
        {"hidden ranked column is no key",
         [](CListColumns& c) { Rank(c, COLUMN_TEMPO, 1, 0); c.Find(COLUMN_TEMPO)->visible = false; },
         {L"Zeta.wav", L"a.wav", L"alpha.wav", L"b.wav", L"c.wav", L"d.wav"}},
        // Display order: ... Tempo(7) Key(8) Instruments(10) Genre(9) ... Sample Rate(3) comes before Tempo.
        {"sort column replaces rank 1 left of it, keeps rank 2 left of it, ignores ranks right of it",
         [](CListColumns& c) {
             Rank(c, COLUMN_SAMPLE_RATE, 1, 0);
             Rank(c, COLUMN_TIME, 2, 1);
             Rank(c, COLUMN_GENRE, 3, 0);
             c.sortColumn = COLUMN_TEMPO;
             c.sortOrder = 1;
         },
         {L"Zeta.wav", L"a.wav", L"b.wav", L"d.wav", L"alpha.wav", L"c.wav"}},
    };
    for (const auto& c : cases) {
        CListColumns columns = NoKeys();
        c.setup(columns);
        ListItemVector items = Items(base);
        SortListItems(columns, items);
        EXPECT_EQ(c.order, Names(items)) << c.what;
    }
}

TEST(ListSortTest, EqualNamesKeepTheirStartingOrderAscendingAndReverseDescending)
{
    // With the default file-name key, the three equal names keep their order. Sorting them
    // descending reverses them.
    ListItemVector items = Items({{L"x.wav", 1, L"", 0}, {L"x.wav", 2, L"", 0}, {L"x.wav", 3, L"", 0}});
    ListItemVector original = items;
    CListColumns columns;
    SortListItems(columns, items);
    EXPECT_EQ(original, items);
    Rank(columns, COLUMN_FILE_NAME, 1, 1);
    SortListItems(columns, items);
    EXPECT_EQ((ListItemVector{original[2], original[1], original[0]}), items);
    // Without a key the final tie-break is never reversed.
    SortListItems(NoKeys(), items);
    EXPECT_EQ((ListItemVector{original[2], original[1], original[0]}), items);
}

TEST(ListSortTest, CatalogueValuesAsSortKeys)
{
    ListItemVector items = Items({{L"a.wav", 0, L"", 0}, {L"b.wav", 0, L"", 0}, {L"c.wav", 100, L"", 0}});
    // a shows a sample tempo of 128 but sorts among the items without tempo.
    items[0]->SetSampleParams(std::make_shared<CListItem::CSampleParams>());
    items[0]->GetSampleParams()->tempo = 128;
    items[0]->GetSampleParams()->sampleType = L"X";
    // b's music tempo is its sort tempo.
    items[1]->SetMusicParams(std::make_shared<CListItem::CMusicParams>());
    items[1]->GetMusicParams()->tempo = 60;
    CListColumns columns = NoKeys();
    Rank(columns, COLUMN_TEMPO, 1, 0);
    SortListItems(columns, items);
    // b's music tempo 60 puts it before c's 100, and a sorts last among the items without a tempo.
    EXPECT_EQ((std::vector<CString>{L"b.wav", L"c.wav", L"a.wav"}), Names(items));

    texts.Load(0);
    columns = NoKeys();
    // Only a has sample-type text. Ascending puts it first; descending puts b and c, which are
    // empty, first in name order.
    Rank(columns, COLUMN_SAMPLE_TYPE, 1, 0);
    SortListItems(columns, items);
    EXPECT_EQ((std::vector<CString>{L"a.wav", L"b.wav", L"c.wav"}), Names(items));
    Rank(columns, COLUMN_SAMPLE_TYPE, 1, 1);
    SortListItems(columns, items);
    EXPECT_EQ((std::vector<CString>{L"b.wav", L"c.wav", L"a.wav"}), Names(items));
}

TEST(ListSortTest, ZeroAndOneItemsStayAsTheyAre)
{
    ListItemVector none;
    // Sorting an empty vector or a single item leaves it unchanged.
    SortListItems(CListColumns(), none);
    EXPECT_TRUE(none.empty());
    ListItemVector one = Items({{L"a.wav", 0, L"", 0}});
    ListItemVector before = one;
    SortListItems(CListColumns(), one);
    EXPECT_EQ(before, one);
}

// The sorter sorts the same items again as SortListItems would, whatever
// changed since its last sort of them: a kept order is taken only where it
// still holds.
TEST(ListSortTest, TheSorterTakesAKeptOrderOnlyWhereItStillHolds)
{
    // The two x.wav items, with tempos 0 and 60, test how equal names are ordered.
    const std::vector<ItemValues> base = {
        {L"b.wav", 120, L"", 0}, {L"x.wav", 0, L"", 0},  {L"a.wav", 90, L"", 0},
        {L"x.wav", 60, L"", 0},  {L"c.wav", 90, L"", 0}, {L"d.wav", 0, L"", 0},
    };
    using Keys = std::function<void(CListColumns&)>;
    using Change = std::function<void(ListItemVector&, CListColumns&)>;
    const Keys byName = [](CListColumns&) {};
    const Keys byTempo = [](CListColumns& c) { Rank(c, COLUMN_TEMPO, 1, 0); };
    const Keys byNameDescending = [](CListColumns& c) { Rank(c, COLUMN_FILE_NAME, 1, 1); };
    const struct {
        const char* what;
        Keys keys;
        Change change;
    } cases[] = {
        {"nothing changed", byName, [](ListItemVector&, CListColumns&) {}},
        {"a file renamed", byName, [](ListItemVector& items, CListColumns&) { items[2]->SetPath(L"D:\\s\\z.wav"); }},
        {"a tempo changed", byTempo, [](ListItemVector& items, CListColumns&) { items[0]->tempo = 30; }},
        {"equal names in another starting order", byName,
         [](ListItemVector& items, CListColumns&) { std::swap(items[1], items[3]); }},
        {"equal names descending in another starting order", byNameDescending,
         [](ListItemVector& items, CListColumns&) { std::swap(items[1], items[3]); }},
        {"the same items in reverse", byTempo,
         [](ListItemVector& items, CListColumns&) { std::reverse(items.begin(), items.end()); }},
        {"descending now", byName, [](ListItemVector&, CListColumns& c) { Rank(c, COLUMN_FILE_NAME, 1, 1); }},
        {"other items as many", byName, [&](ListItemVector& items, CListColumns&) { items = Items(base); }},
    };
    for (const auto& c : cases) {
        CListColumns columns = NoKeys();
        c.keys(columns);
        ListItemVector items = Items(base);
        // One sorter serves both sorts of a case. After the change, applied to the unsorted items
        // or the columns, its second sort must still match SortListItems.
        CListSorter sorter;
        ListItemVector first = items;
        sorter.Sort(columns, first);
        ListItemVector expected = items;
        SortListItems(columns, expected);
        EXPECT_EQ(expected, first) << c.what;

        c.change(items, columns);
        expected = items;
        SortListItems(columns, expected);
        ListItemVector again = items;
        sorter.Sort(columns, again);
        EXPECT_EQ(expected, again) << c.what;
    }

    // Equal names first ordered by another key: when the names become the
    // key, only their starting order decides.
    const std::vector<ItemValues> sameNames = {{L"x.wav", 90, L"", 0}, {L"x.wav", 60, L"", 0}, {L"x.wav", 30, L"", 0}};
    // The sorter first keeps a tempo order of equal names. With name as the key, the result must
    // follow the starting order alone, ascending or descending.
    for (int descending = 0; descending < 2; ++descending) {
        CListColumns columns = NoKeys();
        Rank(columns, COLUMN_TEMPO, 1, 0);
        const ListItemVector items = Items(sameNames);
        CListSorter sorter;
        ListItemVector first = items;
        sorter.Sort(columns, first);
        columns = NoKeys();
        Rank(columns, COLUMN_FILE_NAME, 1, descending);
        ListItemVector expected = items;
        SortListItems(columns, expected);
        ListItemVector again = items;
        sorter.Sort(columns, again);
        EXPECT_EQ(expected, again) << "equal names, descending " << descending;
    }
}

TEST(ListSortTest, ManyItemsSortAsAStableSortByKeyThenName)
{
    // Names from a few letters: many equal heads, prefixes and equal names.
    static const wchar_t LETTERS[] = L"abB1 \xE9\xFFFF_";
    static const wchar_t* const GENRES[] = {L"", L"Rock", L"rock", L"Jazz"};
    // The fixed seed makes every run the same. It yields 30000 names of up to nine letters in
    // folders f0 to f2, and genres that include an empty one and two spellings of rock.
    std::mt19937 random(7);
    ListItemVector items;
    for (int i = 0; i < 30000; ++i) {
        CString name;
        for (unsigned n = random() % 10; n > 0; --n) name += CString(LETTERS[random() % 8]);
        auto item = std::make_shared<CListItem>();
        item->SetGenre(GENRES[random() % 4]);
        item->SetPath(CString(L"D:\\f") + CString(static_cast<wchar_t>(L'0' + random() % 3)) + L"\\" + name);
        items.push_back(item);
    }
    // Names are compared code unit by code unit as unsigned 16-bit values, the name order that
    // SortListItems is expected to follow.
    auto byName = [](const ListItemPtr& a, const ListItemPtr& b) {
        const std::wstring x = a->GetColumnText(COLUMN_FILE_NAME).str(), y = b->GetColumnText(COLUMN_FILE_NAME).str();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](wchar_t p, wchar_t q) { return uint16_t(p) < uint16_t(q); });
    };
    ListItemVector ascending = items;
    std::stable_sort(ascending.begin(), ascending.end(), byName);
    ListItemVector byGenre = items;
    // Items with a genre come before those without, genres compare case-sensitively, and name
    // breaks the remaining ties. Stable sorting keeps the starting order of equal names.
    std::stable_sort(byGenre.begin(), byGenre.end(), [&byName](const ListItemPtr& a, const ListItemPtr& b) {
        const CString x = a->GetGenre(), y = b->GetGenre();
        if (x.IsEmpty() != y.IsEmpty()) return y.IsEmpty();
        if (x != y) return x.str() < y.str();
        return byName(a, b);
    });

    ListItemVector sorted = items;
    SortListItems(CListColumns(), sorted);
    EXPECT_TRUE(sorted == ascending) << "by name";

    CListColumns descending;
    Rank(descending, COLUMN_FILE_NAME, 1, 1);
    sorted = items;
    SortListItems(descending, sorted);
    // The descending result must be the exact reverse of the ascending stable order, equal names
    // included.
    EXPECT_TRUE(sorted == ListItemVector(ascending.rbegin(), ascending.rend())) << "by name descending";

    CListColumns genre = NoKeys();
    Rank(genre, COLUMN_GENRE, 1, 0);
    sorted = items;
    SortListItems(genre, sorted);
    EXPECT_TRUE(sorted == byGenre) << "by genre, then name";
}
