/*
 * Tests the sound catalogue table and the conversion between catalogue records and list items.
 * Each fixture test starts from a fresh database with the library tables, and `SelectAll` reads
 * every row of T_SND_KORVID into a map keyed by sound id. The merge test runs one case per loop
 * pass and clears the table first, so each pass sees only its own row.
 */
#include "CStringPrint.h"
#include "CatalogueRecord.h"
#include "CatalogueTable.h"
#include "DataBaseFixture.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<CString>;

// Null `id` or `lastUpdate` leaves that field absent, which is how rows without an id and rows
// without a stamp are made. The name is always set, and tempo is fixed at 90 so a numeric column
// can be checked on read.
CDataBase::CSoundRecord Record(const wchar_t* id, const wchar_t* lastUpdate, const wchar_t* name)
{
    CDataBase::CSoundRecord record;
    if (id) record.sndId = CString(id);
    if (lastUpdate) record.lastUpdate = CString(lastUpdate);
    record.sampleSampleMe = CString(name);
    record.musicTempo = 90;
    return record;
}

class CatalogueTableTest : public DataBaseFixture {
protected:
    // A failed select is only an expectation, so the test goes on with whatever rows the map
    // received.
    SoundRecordMap SelectAll()
    {
        SoundRecordMap records;
        zel::CError errors;
        EXPECT_TRUE(CDataBase::SelectSoundRecords(records, errors, db, T_SND_KORVID)) << errors.GetText();
        return records;
    }
};

TEST_F(CatalogueTableTest, InsertAndSelectByIdDroppingRowsWithoutId)
{
    zel::CError errors;
    auto insert = CDataBase::PrepareSoundInsert(db, errors);
    ASSERT_TRUE(insert) << errors.GetText();
    auto first = Record(L"AB12345678", L"2012-05-01", L"Kick's 'one'");
    ASSERT_TRUE(InsertSoundRecord(first, *insert, db, errors));
    // A raw row with NULL SND_ID, which the select below must leave out of the map.
    Exec("INSERT INTO T_SND_KORVID (SND_ID, LAST_UPDATE) VALUES(NULL, 'x')");
    // The stored text has each quote doubled; the raw row never set the name, so it reads NULL.
    EXPECT_EQ((Lines{L"Kick''s ''one''", L"<null>"}), Column(L"SELECT SAMPLE_SAMPLE_ME FROM T_SND_KORVID"));

    SoundRecordMap records = SelectAll();
    ASSERT_EQ(1u, records.size());
    const auto& read = records.at(L"AB12345678");
    EXPECT_EQ(CString(L"Kick's 'one'"), *read.sampleSampleMe);
    EXPECT_EQ(90, *read.musicTempo);
    // `fxDesJ` was never set, so it must come back absent rather than empty.
    EXPECT_FALSE(read.fxDesJ);
}

TEST_F(CatalogueTableTest, MergeRewritesOnlyWhenTheNewStampIsGreater)
{
    // The incoming record rewrites the row only when its stamp compares greater: "2012-04-30" then
    // "2012-05-01" rewrites, equal stamps or an older incoming stamp keep "old", and a stored row
    // with no stamp is always rewritten.
    struct {
        const wchar_t* stored;
        const wchar_t* incoming;
        bool rewritten;
    } cases[] = {
        {L"2012-04-30", L"2012-05-01", true},
        {L"2012-05-01", L"2012-05-01", false},
        {L"2012-06-01", L"2012-05-01", false},
        {nullptr, L"2012-05-01", true},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM T_SND_KORVID");
        zel::CError errors;
        auto insert = CDataBase::PrepareSoundInsert(db, errors);
        auto update = CDataBase::PrepareSoundUpdate(db, errors);
        ASSERT_TRUE(insert && update) << errors.GetText();
        SoundRecordMap records;
        auto stored = Record(L"AB12345678", c.stored, L"old");
        // With the map empty, this merge has to write the row; the second merge meets the stored
        // entry and compares stamps.
        ASSERT_TRUE(MergeSoundRecord(records, L"AB12345678", stored, *insert, *update, db, errors));
        auto incoming = Record(L"AB12345678", c.incoming, L"new");
        ASSERT_TRUE(MergeSoundRecord(records, L"AB12345678", incoming, *insert, *update, db, errors));
        CString expected = c.rewritten ? L"new" : L"old";
        EXPECT_EQ((Lines{expected}), Column(L"SELECT SAMPLE_SAMPLE_ME FROM T_SND_KORVID")) << c.incoming;
        // The table and the in-memory map must agree on which name won.
        EXPECT_EQ(expected, *records.at(L"AB12345678").sampleSampleMe);
    }
}

TEST_F(CatalogueTableTest, UpdateWithoutIdFailsAndWritesNothing)
{
    zel::CError errors;
    auto update = CDataBase::PrepareSoundUpdate(db, errors);
    ASSERT_TRUE(update);
    auto record = Record(nullptr, L"2012", L"x");
    EXPECT_FALSE(UpdateSoundRecord(record, *update, db, errors));
    // The context line comes first, then the cause.
    EXPECT_EQ((Lines{L"Failed to update record.", L"An internal logic error occurred."}), ErrorLines(errors));
}

// Only `sampleTempo` is set, so only the sample group is built, with unset texts empty; the FX and
// music groups already on the item are removed. Applying an empty record then removes the sample
// group too.
TEST(CatalogueRecordTest, ApplyMakesOnlyTheGroupsThatArePresent)
{
    CListItem item;
    item.SetFXParams(std::make_shared<CListItem::CFXParams>());
    item.SetMusicParams(std::make_shared<CListItem::CMusicParams>());
    CDataBase::CCatalogueRecord record;
    record.sampleTempo = 120;
    ApplySoundRecord(record, item);
    ASSERT_TRUE(item.GetSampleParams());
    EXPECT_EQ(120, item.GetSampleParams()->tempo);
    EXPECT_TRUE(item.GetSampleParams()->sampleName.IsEmpty());
    EXPECT_FALSE(item.GetFXParams());
    EXPECT_FALSE(item.GetMusicParams());
    ApplySoundRecord(CDataBase::CCatalogueRecord(), item);
    EXPECT_FALSE(item.GetSampleParams());
}

TEST(CatalogueRecordTest, ItemRecordsRoundTrip)
{
    CListItem item;
    auto music = std::make_shared<CListItem::CMusicParams>();
    music->titleJp = L"曲名";
    music->beatId = 4;
    item.SetMusicParams(music);
    CDataBase::CCatalogueRecord record;
    CatalogueFromItem(item, record);
    // Genre was unset on the item but is written as an empty string, not absent, because the music
    // group exists; sample columns stay absent.
    EXPECT_TRUE(record.musicGenre && record.musicGenre->IsEmpty());
    EXPECT_FALSE(record.sampleSampleMe);
    CListItem back;
    ApplySoundRecord(record, back);
    ASSERT_TRUE(back.GetMusicParams());
    EXPECT_EQ(CString(L"曲名"), back.GetMusicParams()->titleJp);
    EXPECT_EQ(4, back.GetMusicParams()->beatId);
    EXPECT_FALSE(back.GetSampleParams());
}

} // namespace
