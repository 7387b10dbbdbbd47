/*
 * Tests CListColumns, the list's table of columns, and CColumnSets, the column sets stored per
 * kind code. It covers the default order, widths and alignments, titles from the text table, width
 * clamping, reordering, applying a set, and how a set stored for a kind merges with that kind's
 * defaults. Columns are identified by integer type. The helpers flatten tables and sets into
 * vectors of types, so a whole order can be compared in one assertion.
 */
#include "CStringPrint.h"
#include "ColumnSets.h"
#include "ListColumns.h"
#include "TextTable.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Order(const CListColumns& columns)
{
    std::vector<int> types;
    for (const ListColumnPtr& c : columns.columns) types.push_back(c->type);
    return types;
}

std::vector<int> Types(const CColumnSet& set)
{
    std::vector<int> types;
    for (const CColumnEntry& e : set) types.push_back(e.type);
    return types;
}

std::vector<int> HiddenTypes(const CColumnSet& set)
{
    std::vector<int> types;
    for (const CColumnEntry& e : set)
        if (!e.visible) types.push_back(e.type);
    return types;
}

// Both ends are included, so Range(14, 36) gives 23 types.
std::vector<int> Range(int first, int last)
{
    std::vector<int> types;
    for (int t = first; t <= last; ++t) types.push_back(t);
    return types;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(ListColumnsTest, ConstructedColumns)
{
    CListColumns columns;
    // The 14 listed types plus the 23 from Range make 37. The default display order puts 10 before
    // 9 and puts 1 after 12.
    ASSERT_EQ(37u, columns.columns.size());
    EXPECT_EQ(Join({0, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 1, 13}, Range(14, 36)), Order(columns));
    EXPECT_EQ(COLUMN_NONE, columns.sortColumn);
    EXPECT_EQ(0, columns.sortOrder);
    for (const ListColumnPtr& c : columns.columns) {
        EXPECT_TRUE(c->visible) << c->type;
        // By default only the file-name column has a sort rank, which is 1.
        EXPECT_EQ(c->type == COLUMN_FILE_NAME ? 1 : 0, c->sortRank) << c->type;
        EXPECT_EQ(0, c->sortOrder) << c->type;
        EXPECT_TRUE(c->title.IsEmpty()) << c->type;
    }
    struct {
        int type, width, alignment;
    } defaults[] = {{0, 200, 0}, {1, 42, 0}, {2, 42, 1}, {4, 24, 1}, {6, 100, 0}, {7, 100, 1}, {9, 150, 0},
                    {13, 400, 0}, {20, 100, 1}, {22, 100, 1}, {24, 100, 0}, {32, 100, 1}, {33, 100, 1}, {36, 100, 0}};
    for (const auto& d : defaults) {
        EXPECT_EQ(d.width, columns.Find(d.type)->width) << d.type;
        EXPECT_EQ(d.alignment, columns.Find(d.type)->alignment) << d.type;
    }
    // COLUMN_NONE is not a column in the table, so Find returns nullptr.
    EXPECT_EQ(nullptr, columns.Find(COLUMN_NONE));
}

TEST(ListColumnsTest, TitlesFromCategoryTwo)
{
    // Titles come from category 2 of the language-0 texts; types 15 and 28 have empty titles
    // there.
    texts.Load(0);
    struct {
        int type;
        const wchar_t* title;
    } cases[] = {{0, L"File Name"}, {1, L"Format"}, {2, L"Time"},       {10, L"Instruments"}, {13, L"Waves"},
                 {15, L""},         {19, L"Key"},   {27, L"Description"}, {28, L""},          {36, L"Instrument"}};
    for (const auto& c : cases) EXPECT_EQ(CString(c.title), texts[2][GetColumnTitleId(c.type)]) << c.type;
}

TEST(ListColumnsTest, SetWidthKeepsAMinimum)
{
    CListColumn column(COLUMN_TIME, 42, CListColumn::ALIGN_RIGHT);
    // Widths below 12, including negative ones, become 12; 12 and above are kept as given.
    for (auto [value, width] : {std::pair{5, 12}, {12, 12}, {-3, 12}, {13, 13}, {300, 300}}) {
        column.SetWidth(value);
        EXPECT_EQ(width, column.width) << value;
    }
}

TEST(ListColumnsTest, Reorder)
{
    CListColumns columns;
    const std::vector<int> initial = Order(columns);
    columns.Reorder({});
    EXPECT_EQ(initial, Order(columns));

    // The listed types move to the front in the given order. The second 13 and the unknown 99 are
    // skipped, and the rest keep their relative order.
    columns.Reorder({13, 0, 13, 99, 1});
    std::vector<int> expected = {13, 0, 1};
    for (int t : initial)
        if (t != 13 && t != 0 && t != 1) expected.push_back(t);
    EXPECT_EQ(expected, Order(columns));
}

TEST(ListColumnsTest, ApplyGeneralSetHidesTheRestInTheirOrder)
{
    CListColumns columns;
    columns.Find(COLUMN_TEMPO)->width = 77;
    columns.Find(COLUMN_TEMPO)->title = L"Tempo";
    // The general set's types come first in the set's order, then the rest (6 and 14 to 36) are
    // hidden in their previous order. The set's own hidden entries 1 and 7 to 10 are hidden too,
    // and width and title are kept.
    columns.ApplyColumnSet(CColumnSets().Get(L""));
    EXPECT_EQ(Join({0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 6}, Range(14, 36)), Order(columns));
    for (const ListColumnPtr& c : columns.columns) {
        const bool shown = c->type == 0 || (c->type >= 2 && c->type <= 5) || (c->type >= 11 && c->type <= 13);
        EXPECT_EQ(shown, c->visible) << c->type;
        EXPECT_EQ(0, c->sortRank) << c->type;
    }
    EXPECT_EQ(77, columns.Find(COLUMN_TEMPO)->width);
    EXPECT_EQ(CString(L"Tempo"), columns.Find(COLUMN_TEMPO)->title);

    // Tempo appears twice in this set and the first entry wins. Time is absent from the set, so it
    // becomes hidden.
    CColumnSet set = {{COLUMN_TEMPO, true, 2, 1}, {COLUMN_TEMPO, false, 0, 0}, {COLUMN_FILE_NAME, true, 1, 0}};
    columns.ApplyColumnSet(set);
    auto tempo = columns.Find(COLUMN_TEMPO);
    EXPECT_TRUE(tempo->visible);
    EXPECT_EQ(2, tempo->sortRank);
    EXPECT_EQ(1, tempo->sortOrder);
    EXPECT_FALSE(columns.Find(COLUMN_TIME)->visible);
}

TEST(ColumnSetsTest, DefaultSetsByKindCode)
{
    CColumnSets sets;
    // Kind codes match only exactly: "210", "10" with a trailing space and the unknown "99" all
    // get the general set.
    struct {
        const wchar_t* kind;
        std::vector<int> types;
        std::vector<int> hidden;
    } cases[] = {
        {L"", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}, {1, 7, 8, 9, 10}},
        {L"10", {0, 14, 1, 2, 3, 4, 5, 16, 19, 20, 21, 22, 23, 24, 11, 12, 13}, {1}},
        {L"20", {0, 1, 2, 3, 4, 5, 25, 27, 11, 12, 13}, {1}},
        {L"21", {0, 1, 2, 3, 4, 5, 29, 31, 32, 33, 34, 35, 36, 11, 12, 13}, {1}},
        {L"210", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}, {1, 7, 8, 9, 10}},
        {L"10 ", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}, {1, 7, 8, 9, 10}},
        {L"99", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}, {1, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        CColumnSet set = sets.Get(c.kind);
        EXPECT_EQ(c.types, Types(set)) << c.kind;
        EXPECT_EQ(c.hidden, HiddenTypes(set)) << c.kind;
        // Default sets carry no sort keys; the rank and order of every entry add up to zero.
        for (const CColumnEntry& e : set) EXPECT_EQ(0, e.sortRank + e.sortOrder) << c.kind;
    }
}

TEST(ColumnSetsTest, SetMergesOnlyTheKindsOwnColumns)
{
    CColumnSets sets;
    // Fx keyword is not one of kind 10's columns, so the merge drops it. The kind's given columns
    // lead in the given order, and the remaining defaults follow in default order.
    CColumnSet given = {{COLUMN_SAMPLE_TEMPO, false, 1, 1}, {COLUMN_FX_KEYWORD, true, 0, 0}, {COLUMN_FILE_NAME, true, 2, 0}};
    sets.Set(L"10", given);
    CColumnSet merged = sets.Get(L"10");
    EXPECT_EQ((std::vector<int>{20, 0, 14, 1, 2, 3, 4, 5, 16, 19, 21, 22, 23, 24, 11, 12, 13}), Types(merged));
    EXPECT_FALSE(merged[0].visible);
    EXPECT_EQ(1, merged[0].sortRank);
    EXPECT_EQ(1, merged[0].sortOrder);
    EXPECT_EQ(2, merged[1].sortRank);
    // Merged entry 1 is the file-name column carrying the given rank 2. Entry 3 is type 1, still
    // hidden as in the default set.
    EXPECT_FALSE(merged[3].visible);  // column 1 keeps its hidden flag

    // The other sets are untouched; copies are independent.
    EXPECT_EQ(CColumnSets().Get(L"20").size(), sets.Get(L"20").size());
    // The copy shares nothing with the original: setting a set on the copy leaves the original's
    // kind-10 set as it was.
    CColumnSets copy = sets;
    copy.Set(L"10", {{COLUMN_TIME, true, 0, 0}});
    EXPECT_EQ(20, sets.Get(L"10")[0].type);
    EXPECT_EQ(COLUMN_TIME, copy.Get(L"10")[0].type);
}
