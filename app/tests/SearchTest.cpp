// The search: splitting the typed text, the query's word lists, matching an
// item's displayed texts, the candidates and the history.
#include "CStringPrint.h"
#include "ItemSearchText.h"
#include "MatchingItems.h"
#include "SearchHistory.h"
#include "SearchQuery.h"
#include "SplitWords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Words = std::vector<CString>;

// Builds an item with a path, a memo and a tempo; a tempo of 0 is the default.
ListItemPtr Item(const CString& path, const CString& memo = CString(), double tempo = 0)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    item->SetMemo(memo);
    item->tempo = tempo;
    return item;
}

std::string Shown(const wchar_t* text)
{
    // Printed through the CString printer, so a failing case shows its input text.
    return ::testing::PrintToString(CString(text));
}

Words Found(const FolderItemMap& folders, const CString& text)
{
    // Results are reduced to their file-name column, so each case compares the names found, in the
    // order they were found.
    ListItemVector results;
    FindMatchingItems(folders, CSearchQuery(text), results);
    Words names;
    for (const ListItemPtr& item : results) names.push_back(item->GetColumnText(COLUMN_FILE_NAME));
    return names;
}

} // namespace

// Each separator ends the current word, so two separators in a row give an empty word, a leading
// one gives an empty first word, and a trailing one an empty last word. Tab, U+3000 and the
// control character 1 separate; "-" and "|" do not.
TEST(SplitWordsTest, SeparatorsMakeEmptyWordsWhereTheyDoNotEndAWord)
{
    struct Case {
        const wchar_t* text;
        Words words;
    } cases[] = {
        {L"", {}},
        {L"ab cd", {L"ab", L"cd"}},
        {L"ab  cd", {L"ab", L"", L"cd"}},
        {L" ab", {L"", L"ab"}},
        {L"ab ", {L"ab", L""}},
        {L" ", {L"", L""}},
        {L"ab\tcd\x3000" L"ef", {L"ab", L"cd", L"ef"}},
        {L"a\x01" L"b", {L"a", L"b"}},
        {L"x-y a|b", {L"x-y", L"a|b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.words, SplitWords(c.text)) << Shown(c.text);
}

// Words are lower-cased. A bar standing alone makes its neighbours alternatives. A leading dash
// excludes a word and removes only one dash, so "--x" excludes "-x". In "kick  | snare" the bar's
// left neighbour is the empty word between the two spaces, so "kick" stays required.
TEST(SearchQueryTest, WordListsFollowBarsAndDashes)
{
    struct Case {
        const wchar_t* text;
        Words required, alternatives, excluded;
    } cases[] = {
        {L"Kick -Snare", {L"kick"}, {}, {L"snare"}},
        {L"drum | bass | loop", {}, {L"drum", L"bass", L"loop"}, {}},
        {L"a | b c | d", {}, {L"a", L"b", L"c", L"d"}, {}},
        {L"loop kick | snare", {L"loop"}, {L"kick", L"snare"}, {}},
        {L"kick  | snare", {L"kick"}, {L"snare"}, {}},
        {L"kick |  snare", {L"snare"}, {L"kick", L""}, {}},
        {L"|", {}, {}, {}},
        {L"a -", {L"a"}, {}, {L""}},
        {L"--x", {}, {}, {L"-x"}},
        {L"x-y", {L"x-y"}, {}, {}},
        {L"a|b", {L"a|b"}, {}, {}},
        // Excluded words are no neighbours of a bar.
        {L"-a | b", {L"b"}, {}, {L"a"}},
    };
    for (const Case& c : cases) {
        CSearchQuery query(c.text);
        EXPECT_EQ(c.required, query.GetRequired()) << Shown(c.text);
        EXPECT_EQ(c.alternatives, query.GetAlternatives()) << Shown(c.text);
        EXPECT_EQ(c.excluded, query.GetExcluded()) << Shown(c.text);
    }
}

// Matching finds each word as a substring of an item's shown texts, ignoring case, including the
// memo and the tempo. "98.50" fails because the tempo is shown as "98.5". "|" leaves every list
// empty, so all items match. "a -" excludes the empty word, which every item contains. "--y"
// excludes "-y", found only in x-y.wav. Results follow map key order, then item order.
TEST(SearchTest, FindsItemsOfTheFolderMapByTheirDisplayedTexts)
{
    FolderItemMap folders;
    folders[L"c:\\a\\"] = {Item(L"C:\\A\\Kick 01.wav"), Item(L"C:\\A\\Snare.wav"), Item(L"C:\\A\\kick snare.wav")};
    folders[L"c:\\b\\"] = {Item(L"C:\\B\\Loop.wav", L"kick in it"), Item(L"C:\\B\\pad.wav", L"", 120),
                           Item(L"C:\\B\\slow.wav", L"", 98.5), Item(L"C:\\B\\x-y.wav")};
    struct Case {
        const wchar_t* text;
        Words names;
    } cases[] = {
        {L"kick", {L"Kick 01.wav", L"kick snare.wav", L"Loop.wav"}},
        {L"DRUM", {}},
        {L"KICK -snare", {L"Kick 01.wav", L"Loop.wav"}},
        {L"kick | snare", {L"Kick 01.wav", L"Snare.wav", L"kick snare.wav", L"Loop.wav"}},
        {L"kick|snare", {}},
        {L"loop kick | snare", {L"Loop.wav"}},
        {L"kick  | snare", {L"kick snare.wav"}},
        {L"kick |  snare", {L"Snare.wav", L"kick snare.wav"}},
        {L"|", {L"Kick 01.wav", L"Snare.wav", L"kick snare.wav", L"Loop.wav", L"pad.wav", L"slow.wav", L"x-y.wav"}},
        {L"a -", {}},
        {L"--y", {L"Kick 01.wav", L"Snare.wav", L"kick snare.wav", L"Loop.wav", L"pad.wav", L"slow.wav"}},
        {L"x-y", {L"x-y.wav"}},
        {L"120", {L"pad.wav"}},
        {L"98.5", {L"slow.wav"}},
        {L"98.50", {}},
        {L".wav wav", {L"Kick 01.wav", L"Snare.wav", L"kick snare.wav", L"Loop.wav", L"pad.wav", L"slow.wav",
                       L"x-y.wav"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.names, Found(folders, c.text)) << Shown(c.text);
}

TEST(SearchTest, CatalogueRecordsAddTheirTextsAndTheJoiningSpaces)
{
    auto fx = Item(L"C:\\A\\door.wav");
    auto record = std::make_shared<CListItem::CFXParams>();
    record->keywordEn = record->keywordJp = L"Wooden";
    record->descriptionEn = record->descriptionJp = L"creaks";
    fx->SetFXParams(record);
    const CString text = MakeItemSearchText(*fx);
    // The plain item's text is the lower-cased name followed by six spaces. With a record, seven
    // spaces come before "wooden creaks".
    EXPECT_EQ(CString(L"door.wav       wooden creaks"), text);

    auto plain = Item(L"C:\\A\\door.wav");
    EXPECT_EQ(CString(L"door.wav      "), MakeItemSearchText(*plain));
}

TEST(SearchTest, ManyItemsMatchInMapOrderWhetherTheirTextsAreKeptOrNot)
{
    // Enough items for several ranges; every third has had its text built
    // before, and every seventh has changed since.
    FolderItemMap folders;
    std::vector<CString> expected;
    // 30000 items: (i * 7) % 41 spreads consecutive items over 41 folders, and Mid(3) drops "d:\"
    // to form the path. Odd numbers are named "kick". Every third item builds its search text now,
    // and every seventh then changes its memo, so items where both apply (i % 21 == 0) must not be
    // matched on a stale text.
    for (int i = 0; i < 30000; ++i) {
        CString folder, name;
        folder.Format(L"d:\\f%02d\\", (i * 7) % 41);
        name.Format(L"%s %05d.wav", i % 2 ? L"kick" : L"snare", i);
        ListItemPtr item = Item(CString(L"D:\\") + folder.Mid(3) + name);
        if (i % 3 == 0) item->GetSearchText();
        if (i % 7 == 0) item->SetMemo(L"kick");
        folders[folder].push_back(item);
    }
    // The expected names come from walking the map in its own order and testing each name and memo
    // directly.
    for (const auto& [folder, items] : folders)
        for (const ListItemPtr& item : items)
            if (item->GetColumnText(COLUMN_FILE_NAME).Find(L"kick") >= 0 || item->GetMemo() == L"kick")
                expected.push_back(item->GetColumnText(COLUMN_FILE_NAME));
    EXPECT_EQ(expected, Found(folders, L"kick"));
}

TEST(SearchHistoryTest, KeepsAHundredEvictingTheOldestAndRefreshesKnownTexts)
{
    SearchHistory history;
    // time(i) gives stamps that sort by i, so the text "q(99 - i)" makes q099 the oldest entry and
    // q000 the newest.
    auto time = [](int i) {
        CString text;
        text.Format(L"2026-01-01 00:%02d:%02d", i / 60, i % 60);
        return text;
    };
    for (int i = 0; i < 100; ++i) {
        CString text;
        text.Format(L"q%03d", 99 - i);  // key order differs from time order
        RecordSearch(history, text, time(i));
    }
    ASSERT_EQ(100u, history.size());

    // q099 now carries time(100), which leaves q098, at time(1), as the oldest.
    RecordSearch(history, L"q099", time(100));  // refreshed, nothing evicted
    EXPECT_EQ(100u, history.size());
    EXPECT_EQ(time(100), history[L"q099"]);

    RecordSearch(history, L"Drum", time(101));  // the 101st text evicts the oldest, q098
    EXPECT_EQ(100u, history.size());
    EXPECT_EQ(0u, history.count(L"q098"));
    EXPECT_EQ(1u, history.count(L"q099"));
    // "drum" differs from "Drum" only in case and is kept as a new key, so it evicts the next
    // oldest, q097.
    RecordSearch(history, L"drum", time(102));
    EXPECT_EQ(1u, history.count(L"Drum"));
    EXPECT_EQ(1u, history.count(L"drum"));
    EXPECT_EQ(0u, history.count(L"q097"));

    const std::vector<CString> texts = GetSearchTexts(history);
    // The texts come back in key order; uppercase "D" sorts before lowercase "d" and before "q",
    // and q099 is the largest key.
    EXPECT_EQ(CString(L"Drum"), texts.front());
    EXPECT_EQ(CString(L"q099"), texts.back());
}

TEST(SearchHistoryTest, AmongEqualTimesTheFirstInKeyOrderGoes)
{
    SearchHistory history;
    for (int i = 0; i < 100; ++i) {
        CString text;
        text.Format(L"t%03d", i);
        RecordSearch(history, text, L"2026-01-01 00:00:00");
    }
    // All 100 entries share one time, so the eviction falls on t000, the first key in order.
    RecordSearch(history, L"new", L"2026-01-01 00:00:01");
    EXPECT_EQ(0u, history.count(L"t000"));
    EXPECT_EQ(1u, history.count(L"t001"));
}
