/*
 * Exercises CTrashCan against a real trash folder and a test database. SetUp puts three files on
 * disk, four T_CONTENT rows and a stored "TrashCan" document with two entries, then initializes
 * the trash can with the three trash sounds. Most tests change the disk or the database, call
 * Update, and then check the root items, sound items, entries, remaining row ids and stored
 * document together. Other tests cover failures that must leave memory and rows untouched, direct
 * AddFile/AddFolder/RemoveItems calls, and the free functions that save, load and parse the
 * entries.
 */
#include "ComApartment.h"
#include "CStringPrint.h"
#include "DataBaseFixture.h"
#include "Path.h"
#include "TrashCan.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<CString>;

// Builds a sound item carrying a T_CONTENT id and a path relative to the trash folder, the form
// Initialize and AddFolder receive.
ListItemPtr Sound(int64_t id, const wchar_t* relativePath)
{
    auto item = std::make_shared<CListItem>();
    item->databaseId = id;
    item->SetPath(relativePath);
    return item;
}

// Root items as their paths, folder entries marked with a trailing "/".
Lines Describe(const ListItemVector& items)
{
    Lines lines;
    for (const ListItemPtr& item : items) lines.push_back(item->GetPath() + (item->isFolder ? L"/" : L""));
    return lines;
}

// Renders each entry as "name <- source path" in the container's own order, so tests also check
// the order of entries.
Lines Describe(const TrashEntries& entries)
{
    Lines lines;
    for (const TrashEntry& entry : entries) lines.push_back(entry.first + L" <- " + entry.second);
    return lines;
}

// A trash folder holding Kick.wav (row 1) and the folder Pack with
// Pack\Snare.wav (row 2) and Pack\Hat.wav (row 3); row 4 is a library sound.
class TrashCanTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        trashFolder = folder / L"Trashes";
        ASSERT_TRUE(CreateDirectoryW(trashFolder, nullptr));
        ASSERT_TRUE(CreateDirectoryW(trashFolder + L"\\Pack", nullptr));
        folder.WriteFile(L"Trashes\\Kick.wav", "x");
        folder.WriteFile(L"Trashes\\Pack\\Snare.wav", "x");
        folder.WriteFile(L"Trashes\\Pack\\Hat.wav", "x");
        // Rows 1 to 3 use paths relative to the trash folder and match the files just written; row
        // 4 holds an absolute path elsewhere, and every test expects it to survive.
        Exec("INSERT INTO T_CONTENT (ID, SND_PATH) VALUES (1, 'Kick.wav'), (2, 'Pack\\Snare.wav'), "
             "(3, 'Pack\\Hat.wav'), (4, 'D:\\Lib\\Other.wav')");
        // Only two entries are stored: one for the file and one for the folder Pack as a whole,
        // not for the two sounds inside it.
        Store(L"<doc><trashes><item name='Kick.wav' path='D:\\Src\\Kick.wav'/>"
              L"<item name='Pack' path='D:\\Src\\Pack'/></trashes></doc>");
        zel::CError errors;
        // Row 4 is not passed in, so the trash can owns only rows 1 to 3.
        ASSERT_TRUE(trash.Initialize({Sound(1, L"Kick.wav"), Sound(2, L"Pack\\Snare.wav"), Sound(3, L"Pack\\Hat.wav")},
                                     errors, db))
            << errors.GetText();
    }

    // An ASSERT inside a helper only leaves the helper; the calling test keeps running after a
    // failed write.
    void Store(const wchar_t* xml)
    {
        zel::CError errors;
        ASSERT_TRUE(WriteXmlToDb(L"TrashCan", xml, db, errors)) << errors.GetText();
    }

    // Uses EXPECT because gtest's ASSERT macros need a void function; on failure the empty xml is
    // returned.
    CString Stored()
    {
        CString xml;
        zel::CError errors;
        EXPECT_TRUE(ReadXmlFromDb(xml, errors, db, L"TrashCan"));
        return xml;
    }

    TrashEntries StoredEntries()
    {
        TrashEntries entries;
        zel::CError errors;
        EXPECT_TRUE(LoadTrashCan(entries, errors, db)) << errors.GetText();
        return entries;
    }

    // Ordered by ID so the comparison with a fixed list does not depend on the order of rows in
    // the table.
    Lines RowIds() { return Column(L"SELECT ID FROM T_CONTENT ORDER BY ID"); }

    // Kept alive for each whole test, as the XML-only test below also does before it parses.
    ComApartment com;
    CString trashFolder;
    // Built from folder rather than trashFolder, because trashFolder is only assigned in SetUp,
    // after all members are constructed, and would still be empty here.
    CTrashCan trash{folder / L"Trashes"};
};

} // namespace

TEST_F(TrashCanTest, InitializeListsTheFolderAndKeepsEverything)
{
    EXPECT_EQ(trashFolder, trash.GetFolder());
    Lines root = Describe(trash.GetRootItems());
    // The order of root items is not checked here, so it is sorted before comparing.
    std::sort(root.begin(), root.end());
    EXPECT_EQ((Lines{L"Kick.wav", L"Pack/"}), root);
    EXPECT_EQ(3u, trash.GetSoundItems().size());
    EXPECT_EQ((Lines{L"Kick.wav <- D:\\Src\\Kick.wav", L"Pack <- D:\\Src\\Pack"}), Describe(trash.GetEntries()));
    EXPECT_EQ((Lines{L"1", L"2", L"3", L"4"}), RowIds());
    // Names are matched without regard to case.
    EXPECT_TRUE(trash.Contains(L"KICK.WAV"));
    // Lower case and a trailing backslash still find the Pack entry; an unknown name gives an
    // empty path.
    EXPECT_EQ(CString(L"D:\\Src\\Pack"), trash.GetSourcePath(L"pack\\"));
    EXPECT_TRUE(trash.GetSourcePath(L"Other").IsEmpty());
}

TEST_F(TrashCanTest, DeletedTrashFolderEmptiesEverything)
{
    for (const wchar_t* file : {L"\\Kick.wav", L"\\Pack\\Snare.wav", L"\\Pack\\Hat.wav"})
        ASSERT_TRUE(DeleteFileW(trashFolder + file));
    ASSERT_TRUE(RemoveDirectoryW(trashFolder + L"\\Pack"));
    ASSERT_TRUE(RemoveDirectoryW(trashFolder));
    zel::CError errors;
    // With the whole folder gone, Update drops every item and entry, deletes rows 1 to 3 and
    // stores an empty trashes element.
    ASSERT_TRUE(trash.Update(errors, true, db)) << errors.GetText();
    EXPECT_TRUE(trash.GetRootItems().empty());
    EXPECT_TRUE(trash.GetSoundItems().empty());
    EXPECT_TRUE(trash.GetEntries().empty());
    EXPECT_EQ((Lines{L"4"}), RowIds());
    // Find returns -1 when the text is missing, so this checks that the empty element is present.
    EXPECT_LE(0, Stored().Find(L"<trashes/>"));
    EXPECT_TRUE(StoredEntries().empty());
}

TEST_F(TrashCanTest, ThingsPutInByHand)
{
    ASSERT_TRUE(CreateDirectoryW(trashFolder + L"\\Manual", nullptr));
    folder.WriteFile(L"Trashes\\Stray.wav", "x");
    zel::CError errors;
    ASSERT_TRUE(trash.Update(errors, true, db)) << errors.GetText();
    // A folder is listed although it has nowhere to go back to; a file without a row is not.
    Lines root = Describe(trash.GetRootItems());
    std::sort(root.begin(), root.end());
    EXPECT_EQ((Lines{L"Kick.wav", L"Manual/", L"Pack/"}), root);
    // Listing the folder does not give it an entry, so Contains stays false.
    EXPECT_FALSE(trash.Contains(L"Manual"));
    EXPECT_EQ(3u, trash.GetSoundItems().size());
    // Stray.wav has no row and Manual has no sounds, so no row is touched.
    EXPECT_EQ((Lines{L"1", L"2", L"3", L"4"}), RowIds());
}

TEST_F(TrashCanTest, RemovedThingsLoseTheirEntriesAndRows)
{
    ListItemPtr packEntry;
    // Remembers the Pack folder item so the test can check that Update keeps the same object
    // rather than building a new one.
    for (const ListItemPtr& item : trash.GetRootItems())
        if (item->isFolder) packEntry = item;
    ASSERT_TRUE(DeleteFileW(trashFolder + L"\\Kick.wav"));
    ASSERT_TRUE(DeleteFileW(trashFolder + L"\\Pack\\Hat.wav"));
    zel::CError errors;
    ASSERT_TRUE(trash.Update(errors, true, db)) << errors.GetText();
    // The folder's sounds stay the trash can's until the folder itself goes.
    EXPECT_EQ((Lines{L"Pack/"}), Describe(trash.GetRootItems()));
    EXPECT_EQ(packEntry, trash.GetRootItems()[0]);
    EXPECT_EQ((Lines{L"Pack\\Snare.wav", L"Pack\\Hat.wav"}), Describe(trash.GetSoundItems()));
    // Row 1 is deleted with Kick.wav; rows 2 and 3 remain.
    EXPECT_EQ((Lines{L"2", L"3", L"4"}), RowIds());
    EXPECT_EQ((Lines{L"Pack <- D:\\Src\\Pack"}), Describe(trash.GetEntries()));
    // The stored document is rewritten to match, not just the in-memory list.
    EXPECT_EQ((Lines{L"Pack <- D:\\Src\\Pack"}), Describe(StoredEntries()));
}

TEST_F(TrashCanTest, FailedUpdateChangesNothing)
{
    struct Case {
        const char* name;
        const char* setup;
        bool failCommit;
    } cases[] = {
        {"row delete refused", "CREATE TRIGGER refuse BEFORE DELETE ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'no'); END", false},
        {"document write refused", "CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'no'); END", false},
        {"commit refused", nullptr, true},
    };
    // Deleted once before the loop: because a failed Update changes nothing, every case retries
    // the same removal of Kick.wav and row 1.
    ASSERT_TRUE(DeleteFileW(trashFolder + L"\\Kick.wav"));
    for (const Case& c : cases) {
        if (c.setup) Exec(c.setup);
        // A commit hook returning nonzero makes SQLite roll the transaction back instead of
        // committing it.
        if (c.failCommit) sqlite3_commit_hook(db.GetHandle(), [](void*) { return 1; }, nullptr);
        zel::CError errors;
        EXPECT_FALSE(trash.Update(errors, true, db)) << c.name;
        EXPECT_EQ(CString(L"Error while update trash can."), ErrorLines(errors).front()) << c.name;
        // Memory still shows all three sounds, both root items and both entries, although Kick.wav
        // is gone from disk.
        EXPECT_EQ(3u, trash.GetSoundItems().size()) << c.name;
        EXPECT_EQ(2u, trash.GetRootItems().size()) << c.name;
        EXPECT_EQ(2u, trash.GetEntries().size()) << c.name;
        // The hook and trigger are cleared before the row check so that the later statements and
        // the next case run normally.
        sqlite3_commit_hook(db.GetHandle(), nullptr, nullptr);
        Exec("DROP TRIGGER IF EXISTS refuse");
        EXPECT_EQ((Lines{L"1", L"2", L"3", L"4"}), RowIds()) << c.name;
    }
}

TEST_F(TrashCanTest, FolderThatCannotBeListedIsNoEmptyTrash)
{
    // A path through a file: the system refuses the name.
    CTrashCan blocked(folder / L"Trashes\\Kick.wav");
    zel::CError errors;
    // Initialize fails through Update; the errors are nested outermost first and end with the
    // system's message for the refused name.
    EXPECT_FALSE(blocked.Initialize({Sound(1, L"Kick.wav")}, errors, db));
    EXPECT_EQ((Lines{L"Error while initialize trash can.", L"Error while update trash can.",
                     zel::SysErrorMessage(ERROR_INVALID_NAME)}),
              ErrorLines(errors));
    // The sound item passed in is still held and no row is deleted, so an unlistable folder is not
    // taken for an empty one.
    EXPECT_EQ(1u, blocked.GetSoundItems().size());
    EXPECT_EQ((Lines{L"1", L"2", L"3", L"4"}), RowIds());
}

TEST_F(TrashCanTest, AddAndRemoveItems)
{
    // Never initialized: items are added directly, without touching disk or database.
    CTrashCan fresh(trashFolder);
    ListItemPtr file = Sound(7, L"Loop.wav");
    fresh.AddFile(L"Loop.wav", L"D:\\Lib\\Loop.wav", file);
    fresh.AddFolder(L"Drums\\", L"D:\\Lib\\Drums\\", {Sound(8, L"Drums\\a.wav"), Sound(9, L"Drums\\b.wav")});
    // Root items keep insertion order, while entries list Drums before Loop.wav; the trailing
    // backslashes given to AddFolder are dropped from both the name and the source path.
    EXPECT_EQ((Lines{L"Loop.wav", L"Drums/"}), Describe(fresh.GetRootItems()));
    // The folder's root item carries no database id.
    EXPECT_EQ(0, fresh.GetRootItems()[1]->databaseId);
    EXPECT_EQ((Lines{L"Drums <- D:\\Lib\\Drums", L"Loop.wav <- D:\\Lib\\Loop.wav"}), Describe(fresh.GetEntries()));
    // Removal is by database id: 7 takes the Loop.wav root item, while 9 takes one sound of Drums
    // and the folder item stays.
    fresh.RemoveItems({7, 9});
    EXPECT_EQ((Lines{L"Drums/"}), Describe(fresh.GetRootItems()));
    EXPECT_EQ((Lines{L"Drums\\a.wav"}), Describe(fresh.GetSoundItems()));
}

TEST_F(TrashCanTest, SavedEntriesLoadBack)
{
    zel::CError errors;
    // An apostrophe and an ampersand in names and paths must survive saving to XML and loading
    // back.
    TrashEntries entries{{L"It's.wav", L"D:\\A & B\\It's.wav"}, {L"Pack", L"D:\\Pack"}};
    ASSERT_TRUE(SaveTrashCan(errors, true, db, entries)) << errors.GetText();
    TrashEntries loaded;
    ASSERT_TRUE(LoadTrashCan(loaded, errors, db)) << errors.GetText();
    EXPECT_EQ(Describe(entries), Describe(loaded));
}

TEST(TrashCanFromXmlTest, ItemsWithoutNameOrPathAreSkipped)
{
    // Tests TrashCanFromXml on its own, with an empty document, an unexpected root element, items
    // lacking a name or path or having an empty name, non-item elements, and names differing only
    // in case.
    ComApartment com;
    struct Case {
        const wchar_t* xml;
        Lines entries;
    } cases[] = {
        {L"<doc/>", {}},
        {L"<other><trashes><item name='a' path='D:\\a'/></trashes></other>", {L"a <- D:\\a"}},
        {L"<doc><trashes><item name='a'/><item name='' path='D:\\b'/><item name='c' path='D:\\c'/>"
         L"<thing name='d' path='D:\\d'/></trashes></doc>",
         {L"c <- D:\\c"}},
        {L"<doc><trashes><item name='A' path='D:\\1'/><item name='a' path='D:\\2'/></trashes></doc>",
         {L"A <- D:\\1", L"a <- D:\\2"}},
    };
    for (const Case& c : cases) {
        zel::CError errors;
        zel::XmlDocumentPtr document = zel::LoadXmlString(c.xml, errors);
        ASSERT_TRUE(document) << errors.GetText();
        // Pre-filled so that each case also shows the parsed entries replacing what the container
        // held.
        TrashEntries entries{{L"old", L"old"}};
        ASSERT_TRUE(TrashCanFromXml(document, entries, errors)) << errors.GetText();
        EXPECT_EQ(c.entries, Describe(entries)) << CString(c.xml);
    }
}

TEST_F(TrashCanTest, NamesDifferingInCaseEndAsTheLaterEntry)
{
    // The stored names differ only in case; after Initialize the trash can holds just the later
    // one, with its own spelling and path.
    Store(L"<doc><trashes><item name='Kick.wav' path='D:\\1'/><item name='KICK.WAV' path='D:\\2'/></trashes></doc>");
    CTrashCan loaded(trashFolder);
    zel::CError errors;
    ASSERT_TRUE(loaded.Initialize({Sound(1, L"Kick.wav")}, errors, db)) << errors.GetText();
    EXPECT_EQ((Lines{L"KICK.WAV <- D:\\2"}), Describe(loaded.GetEntries()));
}
