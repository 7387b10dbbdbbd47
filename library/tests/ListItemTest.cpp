/*
 * Tests CListItem, one sound file's row in the list. It covers unique serial numbers, each
 * column's text drawn from file properties, user fields and the optional sample, sound-effect and
 * music records, and edits written back through SetColumnText. It also checks that the kept search
 * text matches a freshly made one after every kind of change. Language-dependent texts come from
 * the global texts table, so tests that switch language load language 0 again before they end. The
 * last tests cover path keys and walks over the folder item map. The three record builders supply
 * fixed values that the expectations refer to.
 */
#include "CStringPrint.h"
#include "FolderItemMap.h"
#include "ItemSearchText.h"
#include "ListItem.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

std::shared_ptr<CListItem::CSampleParams> SampleRecord()
{
    auto s = std::make_shared<CListItem::CSampleParams>();
    s->sampleName = L"Kick 01";
    s->downloadName = L"kick01.wav";
    s->sampleType = L"L";
    s->keyPitchId = 3;
    s->keySignId = 0;
    s->keyText = L"C#m";
    s->tempo = 128;
    s->beatId = 4;
    s->barCount = 0;
    s->genre = L"House";
    s->instrument = L"Drums";
    return s;
}

std::shared_ptr<CListItem::CFXParams> FXRecord()
{
    auto f = std::make_shared<CListItem::CFXParams>();
    f->keywordEn = L"door";
    f->keywordJp = L"ドア";
    f->downloadNameEn = L"door.wav";
    f->downloadNameJp = L"ドア.wav";
    f->descriptionEn = L"A door closes";
    f->descriptionJp = L"ドアが閉まる";
    return f;
}

std::shared_ptr<CListItem::CMusicParams> MusicRecord()
{
    auto m = std::make_shared<CListItem::CMusicParams>();
    m->sourceSoundId = L"AB12345678";
    m->titleEn = L"Morning";
    m->titleJp = L"朝";
    m->downloadNameEn = L"morning.mp3";
    m->downloadNameJp = L"朝.mp3";
    m->descriptionEn = L"Calm";
    m->descriptionJp = L"穏やか";
    m->tempo = 96;
    m->beatId = 0;
    m->keyword = L"piano";
    m->genre = L"";
    m->instrument = L"Piano";
    return m;
}

} // namespace

TEST(ListItemTest, SerialsAreUniqueAcrossThreads)
{
    CListItem first;
    CListItem second;
    // Two items constructed one after the other get consecutive serials.
    EXPECT_EQ(first.serial + 1, second.serial);

    constexpr int PER_THREAD = 2000;
    std::vector<int> a, b;
    auto build = [](std::vector<int>& serials) {
        for (int i = 0; i < PER_THREAD; ++i) serials.push_back(CListItem().serial);
    };
    // Each thread builds 2000 items at the same time as the other. Four thousand distinct serials,
    // all above the earlier ones, show that no number is handed out twice.
    std::thread t1(build, std::ref(a)), t2(build, std::ref(b));
    t1.join();
    t2.join();
    std::set<int> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(2u * PER_THREAD, all.size());
    EXPECT_GT(*all.begin(), second.serial);
}

TEST(ListItemTest, ColumnTextsOfFileProperties)
{
    CListItem item;
    // SetPath drops the trailing backslash. Format is the lower-cased extension with its dot, and
    // the path key is the whole path in lower case.
    item.SetPath(L"D:\\Sounds\\Kick.WAV\\");
    item.sampleRate = 44100;
    item.bits = 24;
    item.channels = 2;
    item.SetStereoText(L"S");
    item.key = L"Am";
    item.SetGenre(L"Techno");
    item.SetInstrument(L"Bass");
    item.SetMemo(L"memo");
    item.SetTag(L"tag1 tag2");
    struct {
        int column;
        const wchar_t* text;
    } cases[] = {
        {COLUMN_FILE_NAME, L"Kick.WAV"}, {COLUMN_FORMAT, L".wav"},     {COLUMN_SAMPLE_RATE, L"44100"},
        {COLUMN_SAMPLE_BITS, L"24"},     {COLUMN_CHANNELS, L"2"},       {COLUMN_STEREO_MONO, L"S"},
        {COLUMN_KEY, L"Am"},             {COLUMN_SAMPLE_KEY, L"Am"},    {COLUMN_GENRE, L"Techno"},
        {COLUMN_INSTRUMENTS, L"Bass"},   {COLUMN_USER_MEMO, L"memo"},   {COLUMN_USER_TAG, L"tag1 tag2"},
        {COLUMN_WAVES, L""},             {COLUMN_TEMPO, L""},           {COLUMN_SAMPLE_NAME, L""},
        {COLUMN_FX_KEYWORD, L""},        {COLUMN_MUSIC_TITLE, L""},     {COLUMN_SAMPLE_KEY_PITCH, L""},
        {-1, L""},                       {COLUMN_NONE, L""},
    };
    // Columns the item has no value for give empty text, as do -1 and COLUMN_NONE. The key shows
    // in both key columns.
    for (const auto& c : cases) EXPECT_EQ(CString(c.text), item.GetColumnText(c.column)) << c.column;
    EXPECT_EQ(CString(L"D:\\Sounds\\Kick.WAV"), item.GetPath());
    EXPECT_EQ(CString(L"d:\\sounds\\kick.wav"), item.GetPathKey());

    CListItem bare;
    bare.SetPath(L"D:\\Sounds\\README");
    // With no extension the format is empty. A sample rate of 0 still prints as "0".
    EXPECT_EQ(CString(), bare.GetColumnText(COLUMN_FORMAT));
    EXPECT_EQ(CString(L"0"), bare.GetColumnText(COLUMN_SAMPLE_RATE));
}

TEST(ListItemTest, TimeText)
{
    struct {
        double duration;
        int sampleRate;
        const wchar_t* text;
    } cases[] = {
        {59.6, 44100, L"1:00"}, {3725, 44100, L"62:05"}, {0, 44100, L"0:00"},
        {0, 0, L""},            {0.4, 0, L"0:00"},        {9.5, 8000, L"0:10"},
    };
    // The duration is rounded to whole seconds and shown as minutes:seconds, with minutes not
    // rolled into hours. For example, 59.6 gives "1:00", 3725 gives "62:05" and 9.5 gives "0:10".
    // The text is empty only when both duration and sample rate are zero.
    for (const auto& c : cases) {
        CListItem item;
        item.duration = c.duration;
        item.sampleRate = c.sampleRate;
        EXPECT_EQ(CString(c.text), item.GetColumnText(COLUMN_TIME)) << c.duration;
    }
}

TEST(ListItemTest, TempoTextAndCatalogueFallback)
{
    struct {
        double tempo;
        int sampleTempo;  // -1: no sample record
        int musicTempo;   // -1: no music record
        const wchar_t* text;
    } cases[] = {
        {120, -1, -1, L"120"},  {98.5, -1, -1, L"98.5"}, {99.25, -1, -1, L"99.25"}, {100.1, -1, -1, L"100.1"},
        {0, 128, -1, L"128"},   {0, 128, 96, L"96"},     {0, 128, 0, L"128"},       {-5, -1, 90, L"90"},
        {140, 128, 96, L"140"}, {0, 0, -1, L""},         {0, -1, -1, L""},
    };
    // A positive item tempo wins and prints without trailing zeros. Otherwise a non-zero music
    // tempo is shown, then a non-zero sample tempo, and if none applies the text is empty. For
    // example, 0 with sample 128 and music 0 gives "128", and -5 with music 90 gives "90". All
    // three tempo columns agree.
    for (const auto& c : cases) {
        CListItem item;
        item.tempo = c.tempo;
        if (c.sampleTempo >= 0) {
            item.SetSampleParams(SampleRecord());
            item.GetSampleParams()->tempo = c.sampleTempo;
        }
        if (c.musicTempo >= 0) {
            item.SetMusicParams(MusicRecord());
            item.GetMusicParams()->tempo = c.musicTempo;
        }
        for (int column : {COLUMN_TEMPO, COLUMN_SAMPLE_TEMPO, COLUMN_MUSIC_TEMPO})
            EXPECT_EQ(CString(c.text), item.GetColumnText(column)) << c.tempo << " " << column;
    }
}

TEST(ListItemTest, CatalogueColumnsInBothLanguages)
{
    CListItem item;
    item.SetSampleParams(SampleRecord());
    item.SetFXParams(FXRecord());
    item.SetMusicParams(MusicRecord());
    struct {
        int column;
        const wchar_t* english;
        const wchar_t* japanese;
    } cases[] = {
        {COLUMN_SAMPLE_NAME, L"Kick 01", L"Kick 01"},
        {COLUMN_SAMPLE_DOWNLOAD_NAME, L"kick01.wav", L"kick01.wav"},
        {COLUMN_SAMPLE_TYPE, L"Loop", L"ループ"},
        {COLUMN_SAMPLE_KEY_PITCH, L"3", L"3"},
        {COLUMN_SAMPLE_KEY_SIGN, L"0", L"0"},
        {COLUMN_KEY, L"C#m", L"C#m"},
        {COLUMN_SAMPLE_KEY, L"C#m", L"C#m"},
        {COLUMN_SAMPLE_BEAT, L"4", L"4"},
        {COLUMN_SAMPLE_BAR, L"", L""},
        // The music record wins over the sample record, even when its value is empty.
        {COLUMN_GENRE, L"", L""},
        {COLUMN_SAMPLE_GENRE, L"", L""},
        {COLUMN_INSTRUMENTS, L"Piano", L"Piano"},
        {COLUMN_MUSIC_INSTRUMENT, L"Piano", L"Piano"},
        {COLUMN_FX_KEYWORD, L"door", L"ドア"},
        {COLUMN_FX_DOWNLOAD_NAME, L"door.wav", L"ドア.wav"},
        {COLUMN_FX_DESCRIPTION, L"A door closes", L"ドアが閉まる"},
        {COLUMN_MUSIC_SOURCE_ID, L"AB12345678", L"AB12345678"},
        {COLUMN_MUSIC_TITLE, L"Morning", L"朝"},
        {COLUMN_MUSIC_DOWNLOAD_NAME, L"morning.mp3", L"朝.mp3"},
        {COLUMN_MUSIC_DESCRIPTION, L"Calm", L"穏やか"},
        {COLUMN_MUSIC_BEAT, L"", L""},
        {COLUMN_MUSIC_KEYWORD, L"piano", L"piano"},
    };
    // Each column is checked in language 0, then language 1. Sample type code "L" becomes the loop
    // text of each language, while a bar count of 0 and a music beat of 0 give empty text.
    for (int language : {0, 1}) {
        texts.Load(language);
        for (const auto& c : cases)
            EXPECT_EQ(CString(language ? c.japanese : c.english), item.GetColumnText(c.column)) << c.column;
    }
    // The table is set back to language 0 for the tests that follow.
    texts.Load(0);

    CListItem sampleOnly;
    sampleOnly.SetSampleParams(SampleRecord());
    // Without a music record, the sample record's genre and instrument show instead.
    EXPECT_EQ(CString(L"House"), sampleOnly.GetColumnText(COLUMN_MUSIC_GENRE));
    EXPECT_EQ(CString(L"Drums"), sampleOnly.GetColumnText(COLUMN_INSTRUMENTS));
}

TEST(ListItemTest, SampleTypeTexts)
{
    texts.Load(0);
    struct {
        const wchar_t* code;
        const wchar_t* text;
    } cases[] = {
        {L"M", L"Music"},   {L"E", L"Performance"}, {L"L", L"Loop"},     {L"P", L"Phrase"},
        {L"S", L"Sustain"}, {L"O", L"One-Shot"},    {L"A", L"Abstract"}, {L"X", L"Not For Sampling"},
        {L"LL", L""},       {L"Z", L""},            {L"m", L""},         {L"", L""},
    };
    // Only the exact single upper-case codes have texts; two letters, lower case, an unknown
    // letter or an empty code give empty text.
    for (const auto& c : cases) EXPECT_EQ(CString(c.text), GetSampleTypeText(c.code)) << c.code;
    texts.Load(1);
    EXPECT_EQ(CString(L"使用不可"), GetSampleTypeText(L"X"));
    texts.Load(0);
}

TEST(ListItemTest, EditsGoToTheUserFields)
{
    CListItem item;
    item.SetSampleParams(SampleRecord());
    item.tempo = 100;
    struct {
        const wchar_t* text;
        double tempo;
    } tempoEdits[] = {
        {L"12x", 100}, {L"x12", 100}, {L"98.5", 98.5}, {L"1e3", 98.5}, {L"-", 98.5},
        {L".", 98.5},  {L"110", 110}, {L"0", 0},       {L"", 0},
    };
    // The tempo changes only when the whole text is a plain decimal number, so "12x", "1e3", "-"
    // and "." leave it as it was. Empty text sets it to 0. The edit goes to item.tempo, not the
    // sample record.
    for (const auto& e : tempoEdits) {
        item.SetColumnText(e.text, COLUMN_SAMPLE_TEMPO);
        EXPECT_DOUBLE_EQ(e.tempo, item.tempo) << e.text;
    }
    // With the item tempo now 0, the column falls back to the sample record's 128.
    EXPECT_EQ(CString(L"128"), item.GetColumnText(COLUMN_TEMPO));

    // An edited genre shows in both genre columns while the record keeps "House". Clearing the
    // user genre brings the record's value back.
    item.SetColumnText(L"Trance", COLUMN_SAMPLE_GENRE);
    EXPECT_EQ(CString(L"Trance"), item.GetColumnText(COLUMN_GENRE));
    EXPECT_EQ(CString(L"Trance"), item.GetColumnText(COLUMN_MUSIC_GENRE));
    EXPECT_EQ(CString(L"House"), item.GetSampleParams()->genre);
    item.SetColumnText(L"", COLUMN_GENRE);
    EXPECT_EQ(CString(L"House"), item.GetColumnText(COLUMN_GENRE));

    item.SetColumnText(L"Gm", COLUMN_KEY);
    item.SetColumnText(L"Synth", COLUMN_MUSIC_INSTRUMENT);
    item.SetColumnText(L"m", COLUMN_USER_MEMO);
    item.SetColumnText(L"t", COLUMN_USER_TAG);
    // Sample name and file name cannot be edited, so these edits change nothing; the path stays
    // empty because it was never set.
    item.SetColumnText(L"ignored", COLUMN_SAMPLE_NAME);
    item.SetColumnText(L"ignored", COLUMN_FILE_NAME);
    EXPECT_EQ(CString(L"Gm"), item.key);
    EXPECT_EQ(CString(L"Synth"), item.GetInstrument());
    EXPECT_EQ(CString(L"m"), item.GetMemo());
    EXPECT_EQ(CString(L"t"), item.GetTag());
    EXPECT_EQ(CString(L"Kick 01"), item.GetColumnText(COLUMN_SAMPLE_NAME));
    EXPECT_EQ(CString(), item.GetPath());

    CListItem copy;
    // CopyUserFields copies key, instrument, memo and tag but no catalogue record.
    copy.CopyUserFields(item);
    EXPECT_EQ(CString(L"Gm"), copy.key);
    EXPECT_EQ(CString(L"Synth"), copy.GetInstrument());
    EXPECT_EQ(CString(L"m"), copy.GetMemo());
    EXPECT_EQ(CString(L"t"), copy.GetTag());
    EXPECT_FALSE(copy.GetSampleParams());
}

TEST(ListItemTest, KeptSearchTextFollowsEveryChangeOfItsTexts)
{
    texts.Load(0);
    struct {
        const char* change;
        std::function<void(CListItem&)> apply;
    } cases[] = {
        {"path", [](CListItem& i) { i.SetPath(L"C:\\B\\Snare.wav"); }},
        {"tempo field", [](CListItem& i) { i.tempo = 99; }},
        {"key field", [](CListItem& i) { i.key = L"Am"; }},
        {"genre", [](CListItem& i) { i.SetGenre(L"Dub"); }},
        {"instrument", [](CListItem& i) { i.SetInstrument(L"Bass"); }},
        {"memo", [](CListItem& i) { i.SetMemo(L"dusty"); }},
        {"tag", [](CListItem& i) { i.SetTag(L"fav"); }},
        {"edited cell", [](CListItem& i) { i.SetColumnText(L"Ab", COLUMN_KEY); }},
        {"user fields copied", [](CListItem& i) {
             CListItem source;
             source.SetMemo(L"copied");
             i.CopyUserFields(source);
         }},
        {"sample record", [](CListItem& i) { i.SetSampleParams(SampleRecord()); }},
        {"sound-effect record", [](CListItem& i) { i.SetFXParams(nullptr); }},
        {"music record", [](CListItem& i) {
             auto music = std::make_shared<CListItem::CMusicParams>();
             music->titleEn = L"Evening";
             i.SetMusicParams(music);
         }},
        {"language", [](CListItem&) { texts.Load(1); }},
    };
    // Every case starts from the same item. The freshly made text must differ from the earlier
    // one, which proves the change matters. The kept text must then equal it, including after
    // direct field writes and a language switch.
    for (const auto& c : cases) {
        CListItem item;
        item.SetPath(L"C:\\A\\Kick.wav");
        item.SetFXParams(FXRecord());
        auto music = std::make_shared<CListItem::CMusicParams>();
        music->titleEn = L"Morning";
        item.SetMusicParams(music);
        const CString before = item.GetSearchText();
        c.apply(item);
        EXPECT_NE(before, MakeItemSearchText(item)) << c.change << ": the case changes nothing";
        EXPECT_EQ(MakeItemSearchText(item), item.GetSearchText()) << c.change;
        // Restores language 0 after the language case, so the next iteration starts the same way.
        texts.Load(0);
    }
}

TEST(ListItemTest, EditableColumns)
{
    const std::set<int> editable = {0, 7, 8, 9, 10, 11, 12, 19, 20, 23, 24, 32, 35, 36};
    // Every value from -1 through COLUMN_NONE is checked, so only the listed types may be
    // editable.
    for (int column = -1; column <= COLUMN_NONE; ++column)
        EXPECT_EQ(editable.count(column) == 1, IsEditableColumn(column)) << column;
}

TEST(FolderItemMapTest, PathAndFolderKeys)
{
    // Keys are lower case, and a trailing backslash is dropped from a file path.
    EXPECT_EQ(CString(L"d:\\sounds\\drums"), MakePathKey(L"D:\\Sounds\\Drums\\"));
    EXPECT_EQ(CString(L"d:\\sounds\\kick.wav"), MakePathKey(L"D:\\Sounds\\Kick.WAV"));
}

TEST(FolderItemMapTest, WalksByFolderKey)
{
    auto item = [](const wchar_t* path, int64_t id) {
        auto i = std::make_shared<CListItem>();
        i->SetPath(path);
        i->databaseId = id;
        return i;
    };
    auto drum = item(L"D:\\Sounds\\Drum\\kick.wav", 1);
    auto drumSub = item(L"D:\\Sounds\\Drum\\Snares\\snare.wav", 2);
    auto drum2 = item(L"D:\\Sounds\\Drum2\\hat.wav", 3);
    auto other = item(L"E:\\x.wav", 4);
    FolderItemMap map;
    // Lookups ignore case. In the map, a folder's key ends in a backslash, as the "d:\\empty\\"
    // count below shows.
    FindFolderItems(L"D:\\Sounds\\Drum", map).push_back(drum);
    FindFolderItems(L"d:\\sounds\\drum\\snares\\", map).push_back(drumSub);
    FindFolderItems(L"D:\\Sounds\\Drum2", map).push_back(drum2);
    FindFolderItems(L"E:\\", map).push_back(other);

    ListItemVector subtree{other};
    // Items are appended after what the vector already holds. The folder and its sub-folders are
    // included, but Drum2, whose key only shares a prefix, is not.
    CollectSubtreeItems(map, L"D:\\SOUNDS\\Drum", subtree);
    EXPECT_EQ((ListItemVector{drum, drumSub}), subtree);

    ListItemVector all{other};
    CollectAllItems(map, all);
    // Key order: "d:\sounds\drum2\" sorts before "d:\sounds\drum\" ('2' < '\').
    EXPECT_EQ((ListItemVector{other, drum2, drum, drumSub, other}), all);

    std::set<int64_t> ids{99};
    // Ids are merged into the set, so the 99 already there stays.
    CollectItemIds(map, ids);
    EXPECT_EQ((std::set<int64_t>{1, 2, 3, 4, 99}), ids);

    EXPECT_EQ(drumSub, FindItemByPath(L"d:\\SOUNDS\\drum\\snares\\SNARE.wav", map));
    // A file name found only under another folder's key gives null.
    EXPECT_EQ(nullptr, FindItemByPath(L"D:\\Sounds\\Drum\\snare.wav", map));
    EXPECT_EQ(nullptr, FindItemByPath(L"F:\\none.wav", map));

    const size_t folders = map.size();
    // Looking up a folder that is not in the map inserts an empty entry for it.
    EXPECT_TRUE(FindFolderItems(L"D:\\Empty", map).empty());
    EXPECT_EQ(folders + 1, map.size());
    EXPECT_EQ(1u, map.count(L"d:\\empty\\"));
}
