/*
 * Tests adding, updating and removing sound folders against a fixture that holds a test disk, a
 * database and the application. Answer queues replies to the prompt, Rows lists the content rows
 * as "id path" with "~" for the disk root, and Memory renders the folder nodes and the folder item
 * map. Each failure case compares Dump and Memory before and after to show that nothing was half
 * written. RefusedListing makes the listing of one folder fail, in order to test partly readable
 * trees.
 */
#include "ContentFixture.h"

#include "BookmarkNode.h"
#include "BookmarkTable.h"
#include "FolderListing.h"
#include "TrashCan.h"

#include <shlwapi.h>

namespace {

// While it lives, listing the folder fails as the system refuses a folder
// to a user without the right to read it.
class RefusedListing : public CFolderListingRefusal {
public:
    explicit RefusedListing(const CString& refused)
        : CFolderListingRefusal([key = zel::LowerCase(refused)](const CString& folder) {
              // Both sides are lower-cased, so a change of letter case in the path does not escape
              // the refusal; every other folder lists normally.
              return zel::LowerCase(folder) == key ? DWORD(ERROR_ACCESS_DENIED) : DWORD(NO_ERROR);
          })
    {
    }
};

class AddSoundFolder : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        MakeFolder(L"Drums");
        MakeFolder(L"Drums\\Snares");
        WriteWav(L"Drums\\kick.wav");
        WriteWav(L"Drums\\Snares\\snare.wav");
        // A file of another extension, which must never get a row.
        disk.WriteFile(L"Drums\\notes.txt", "not a sound");
    }
};

TEST_F(AddSoundFolder, RegistersTheFolderWithARowPerSound)
{
    Answer({disk / L"Drums"});
    // An empty path makes the command ask for the folder; the answer queued above supplies it.
    ASSERT_TRUE(app->AddSoundFolder(CString()));
    EXPECT_TRUE(boxes.texts.empty());
    // Ids follow the order of the paths, and notes.txt gets no row.
    EXPECT_EQ(std::vector<CString>({L"1 ~\\Drums\\kick.wav", L"2 ~\\Drums\\Snares\\snare.wav"}), Rows());
    EXPECT_EQ(CString(L"1 Drums ~\\Drums\n2 Snares ~\\Drums\\Snares\n~\\drums\\: 1=~\\Drums\\kick.wav\n"
                      L"~\\drums\\snares\\: 2=~\\Drums\\Snares\\snare.wav\n"),
              Memory());
    EXPECT_NE(std::string::npos, DumpTable(Db(), "T_XML").find("Snares"));
    EXPECT_EQ(app->GetContentRoot()->GetChild(0), app->GetSelectedNode());
}

// Files already in the library keep their one item and row.
TEST_F(AddSoundFolder, TheSameFolderTwiceAndASubFolderShareTheItems)
{
    // The trailing backslash variant counts as the same folder, yet each call adds its own top
    // node (three in all), while the items and map entries are shared.
    app->AddSoundFolder(disk / L"Drums");
    app->AddSoundFolder(disk / L"Drums\\");
    app->AddSoundFolder(disk / L"Drums\\Snares");
    EXPECT_EQ(2u, Rows().size());
    ASSERT_EQ(3, app->GetContentRoot()->GetChildCount());
    EXPECT_EQ(CString(L"Drums"), Top(0)->GetName());
    EXPECT_EQ(CString(L"Drums"), Top(1)->GetName());
    EXPECT_EQ(CString(L"Snares"), Top(2)->GetName());
    EXPECT_EQ(2u, app->GetFolderItemMap().size());
}

TEST_F(AddSoundFolder, CancelAndMissingFoldersChangeNothing)
{
    const std::string before = Dump();
    Answer({L"cancel"});
    // Cancel returns false and shows no box; the one box expected below comes from the missing
    // folder.
    EXPECT_FALSE(app->AddSoundFolder(CString()));
    EXPECT_TRUE(app->AddSoundFolder(disk / L"Gone\\Drums\\") == nullptr);
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(0, app->GetContentRoot()->GetChildCount());
    // The name comes from the path without its trailing backslash.
    EXPECT_EQ(std::vector<CString>{L"Cannot not find folder 'Drums'"}, boxes.texts);
}

TEST_F(AddSoundFolder, ADatabaseFailureLeavesTreeMapAndDatabaseAsBefore)
{
    app->AddSoundFolder(disk / L"Drums\\Snares");
    const CString memory = Memory();
    // Makes every insert into T_CONTENT abort, so adding Drums (kick.wav is new) fails partway and
    // must roll back.
    Exec(L"CREATE TRIGGER refuse BEFORE INSERT ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string before = Dump();
    app->AddSoundFolder(disk / L"Drums");
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(-1, boxes.texts[0].Find(L"refused")) << boxes.texts[0];
}

TEST_F(AddSoundFolder, LeavesOutTheProgramsTrash)
{
    // A registered folder that holds the trash folder (a drive root, say).
    auto trash = std::make_shared<CTrashCan>(disk / L"Drums\\Trashes");
    *app->GetTrashCan() = *trash;
    MakeFolder(L"Drums\\Trashes");
    WriteWav(L"Drums\\Trashes\\old.wav");
    app->AddSoundFolder(disk / L"Drums");
    EXPECT_EQ(std::vector<CString>({L"1 ~\\Drums\\kick.wav", L"2 ~\\Drums\\Snares\\snare.wav"}), Rows());
    // The trash folder gets no node, and old.wav gets no row.
    EXPECT_FALSE(Node(L"Drums\\Trashes"));
}

// A drive root holds such folders: the rest is registered all the same.
TEST_F(AddSoundFolder, ASubFolderThatCannotBeReadIsLeftOutAndNamedAfterwards)
{
    const RefusedListing refused(disk / L"Drums\\Snares");
    ASSERT_TRUE(app->AddSoundFolder(disk / L"Drums"));
    // The refusal is reported through the prompt record rather than as an error box.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(std::vector<CString>({L"1 ~\\Drums\\kick.wav"}), Rows());
    EXPECT_EQ(CString(L"1 Drums ~\\Drums\n~\\drums\\: 1=~\\Drums\\kick.wav\n"), Memory());
    ASSERT_EQ(1u, prompt->GetRecord().size());
    EXPECT_EQ(L"box: These folders could not be read and were left out:\n\n" + disk / L"Drums\\Snares" + L"\n" +
                  zel::SysErrorMessage(ERROR_ACCESS_DENIED),
              prompt->GetRecord()[0]);
}

class UpdateDatabase : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        MakeFolder(L"Drums");
        MakeFolder(L"Loops");
        WriteWav(L"Drums\\kick.wav");
        WriteWav(L"Drums\\snare.wav");
        WriteWav(L"Drums\\hat.wav");
        WriteWav(L"Loops\\loop.wav");
        // After both adds the ids are hat 1, kick 2, snare 3 and loop 4.
        app->AddSoundFolder(disk / L"Drums");
        app->AddSoundFolder(disk / L"Loops");
    }

    // kick.wav gets a memo, hat.wav a bookmark, as the user would give them.
    void GiveUserValues()
    {
        // Ids follow the order of the paths: hat 1, kick 2, snare 3.
        Exec(L"UPDATE T_CONTENT SET MEMO='mine' WHERE ID=2");
        Item(L"Drums\\kick.wav")->SetMemo(L"mine");
        // Id 1 matches the FOLDER_ID of the rows inserted below; memory and table are kept in step
        // by hand.
        auto folder = std::make_shared<CBookmarkNode>(1);
        app->GetBookmarkRoot()->AddChild(folder);
        folder->members = {Item(L"Drums\\hat.wav"), Item(L"Drums\\kick.wav")};
        Exec(L"INSERT INTO T_BOOKMARK (FOLDER_ID, CONTENT_ID) VALUES (1, 1)");
        Exec(L"INSERT INTO T_BOOKMARK (FOLDER_ID, CONTENT_ID) VALUES (1, 2)");
        bookmarks = folder;
    }

    std::shared_ptr<CBookmarkNode> bookmarks;
};

// Traced: hat (1) is dropped with its bookmark row, kick keeps id 2 and its memo on a new item,
// renamed snare leaves 3 and returns as 5, and tom takes 6. Ids are never reused.
TEST_F(UpdateDatabase, KeepsIdsAndUserValuesAddsNewAndDropsVanished)
{
    GiveUserValues();
    const ListItemPtr oldKick = Item(L"Drums\\kick.wav");
    WriteWav(L"Drums\\kick.wav", 3000);          // rewritten
    ::DeleteFileW(disk / L"Drums\\hat.wav");     // vanished
    WriteWav(L"Drums\\tom.wav");                 // new
    ::MoveFileW(disk / L"Drums\\snare.wav", disk / L"Drums\\snare2.wav");  // renamed
    Answer({L"yes"});
    app->OnUpdateDatabase();

    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(std::vector<CString>({L"2 ~\\Drums\\kick.wav", L"4 ~\\Loops\\loop.wav", L"5 ~\\Drums\\snare2.wav",
                                    L"6 ~\\Drums\\tom.wav"}),
              Rows());
    const ListItemPtr kick = Item(L"Drums\\kick.wav");
    ASSERT_TRUE(kick);
    EXPECT_NE(oldKick, kick);
    EXPECT_EQ(CString(L"mine"), kick->GetMemo());
    // The bookmark lost the vanished sound, in memory and in the table, and
    // holds the current item of the other.
    EXPECT_EQ(ListItemVector{kick}, bookmarks->members);
    // The row for hat went with it; only folder 1's link to content 2 remains.
    EXPECT_EQ("INSERT INTO T_BOOKMARK VALUES(2,1,2);\n", DumpTable(Db(), "T_BOOKMARK"));
    EXPECT_EQ(app->GetContentRoot(), app->GetSelectedNode());
}

// Only the folder updated is read again; its sounds of a dropped extension leave.
TEST_F(UpdateDatabase, OneFolderWithADelistedExtension)
{
    // With .wav delisted, only Loops (Top(1)) is read again, so loop.wav (4) and its map entry go.
    // Drums keeps its sounds because it was not re-read.
    app->SetExtensions({L".aif", L".aiff", L".mp3"});
    app->UpdateDatabase({Top(1)});
    EXPECT_EQ(std::vector<CString>({L"1 ~\\Drums\\hat.wav", L"2 ~\\Drums\\kick.wav", L"3 ~\\Drums\\snare.wav"}),
              Rows());
    EXPECT_EQ(CString(L"1 Drums ~\\Drums\n1 Loops ~\\Loops\n~\\drums\\: 1=~\\Drums\\hat.wav 2=~\\Drums\\kick.wav "
                      L"3=~\\Drums\\snare.wav\n"),
              Memory());
}

TEST_F(UpdateDatabase, NoChangesNothing)
{
    WriteWav(L"Drums\\tom.wav");
    const std::string before = Dump();
    // "no" declines the confirmation, so tom.wav is not added.
    Answer({L"no"});
    app->OnUpdateDatabase();
    EXPECT_EQ(before, Dump());
}

// An unplugged drive is no empty folder: its sounds, values and bookmarks stay.
TEST_F(UpdateDatabase, AMissingFolderKeepsItsRowsAndIsNamedOnce)
{
    GiveUserValues();
    ::MoveFileW(disk / L"Drums", disk / L"Unplugged");
    WriteWav(L"Loops\\loop2.wav");
    const std::vector<CString> before = Rows();
    Answer({L"yes"});
    app->OnUpdateDatabase();

    std::vector<CString> expected = before;
    expected.push_back(L"5 ~\\Loops\\loop2.wav");
    EXPECT_EQ(expected, Rows());
    EXPECT_TRUE(Node(L"Drums"));
    EXPECT_EQ(2u, bookmarks->members.size());
    EXPECT_NE(std::string::npos, DumpTable(Db(), "T_BOOKMARK").find("(1,1,1)"));
    // Two prompts are recorded; the last names the missing folder.
    ASSERT_EQ(2u, prompt->GetRecord().size());
    EXPECT_NE(-1, prompt->GetRecord().back().Find(disk / L"Drums")) << prompt->GetRecord().back();
}

// Nothing is deleted for a folder that could not be read: its node, its
// sub-folders and its sounds with their values stay as they were.
TEST_F(UpdateDatabase, ASubFolderThatCannotBeReadKeepsItsNodeAndSounds)
{
    MakeFolder(L"Drums\\Snares");
    MakeFolder(L"Drums\\Snares\\Rims");
    WriteWav(L"Drums\\Snares\\snare1.wav");
    WriteWav(L"Drums\\Snares\\Rims\\rim.wav");
    // Re-reading Drums picks up Snares and Rims, which brings the rows to six.
    app->UpdateDatabase({Top(0)});
    const std::vector<CString> before = Rows();
    ASSERT_EQ(6u, before.size());
    const ListItemPtr rim = Item(L"Drums\\Snares\\Rims\\rim.wav");
    ASSERT_TRUE(rim);
    rim->SetMemo(L"mine");

    const RefusedListing refused(disk / L"Drums\\Snares");
    ::DeleteFileW(disk / L"Drums\\Snares\\Rims\\rim.wav");  // unseen: the folder cannot be read
    ::DeleteFileW(disk / L"Drums\\hat.wav");
    WriteWav(L"Drums\\tom.wav");
    Answer({L"yes"});
    app->OnUpdateDatabase();

    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    // Skipping the first row drops hat (id 1); tom takes the next id, 7.
    std::vector<CString> expected(before.begin() + 1, before.end());
    expected.push_back(L"7 ~\\Drums\\tom.wav");
    EXPECT_EQ(expected, Rows());
    ASSERT_TRUE(Node(L"Drums\\Snares\\Rims"));
    EXPECT_EQ(Node(L"Drums\\Snares"), Node(L"Drums\\Snares\\Rims")->GetParent());
    // The memo was set only in memory, so finding it again proves that the same item object was
    // kept, not rebuilt.
    EXPECT_EQ(rim, Item(L"Drums\\Snares\\Rims\\rim.wav"));
    EXPECT_EQ(CString(L"mine"), rim->GetMemo());
    EXPECT_TRUE(Item(L"Drums\\Snares\\snare1.wav"));
    ASSERT_EQ(2u, prompt->GetRecord().size());
    EXPECT_EQ(L"box: These folders could not be read and were left as they were:\n\n" + disk / L"Drums\\Snares" +
                  L"\n" + zel::SysErrorMessage(ERROR_ACCESS_DENIED),
              prompt->GetRecord().back());
}

TEST_F(UpdateDatabase, AFailureWhileWritingRowsLeavesEverythingAsBefore)
{
    WriteWav(L"Drums\\tom.wav");
    ::DeleteFileW(disk / L"Drums\\hat.wav");
    const CString memory = Memory();
    // tom.wav is new, so the update's insert aborts; hat's row must come back too.
    Exec(L"CREATE TRIGGER refuse BEFORE INSERT ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string before = Dump();
    const TreeNodePtr drums = app->GetContentRoot()->GetChild(0);
    Answer({L"yes"});
    app->OnUpdateDatabase();
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());
    // The same node pointer shows the tree was not rebuilt or swapped.
    EXPECT_EQ(drums, app->GetContentRoot()->GetChild(0));
    EXPECT_EQ(1u, boxes.texts.size());
}

// Drums and Snares are both registered, as Top(0) and Top(1), and share snare.wav.
class RemoveSoundFolder : public AddSoundFolder {
protected:
    void SetUp() override
    {
        AddSoundFolder::SetUp();
        app->AddSoundFolder(disk / L"Drums");
        app->AddSoundFolder(disk / L"Drums\\Snares");
    }
};

TEST_F(RemoveSoundFolder, KeepsWhatAnotherRegistrationShows)
{
    auto folder = std::make_shared<CBookmarkNode>(1);
    app->GetBookmarkRoot()->AddChild(folder);
    folder->members = {Item(L"Drums\\kick.wav"), Item(L"Drums\\Snares\\snare.wav")};
    Exec(L"INSERT INTO T_BOOKMARK (FOLDER_ID, CONTENT_ID) VALUES (1, 1)");
    Exec(L"INSERT INTO T_BOOKMARK (FOLDER_ID, CONTENT_ID) VALUES (1, 2)");
    Answer({L"yes"});
    // Removing Drums drops kick (1), which only Drums shows, and keeps snare (2), which Snares
    // still shows, in rows, map and bookmarks.
    app->RemoveSoundFolder(Top(0));
    EXPECT_EQ(std::vector<CString>({L"2 ~\\Drums\\Snares\\snare.wav"}), Rows());
    EXPECT_EQ(CString(L"1 Snares ~\\Drums\\Snares\n~\\drums\\snares\\: 2=~\\Drums\\Snares\\snare.wav\n"), Memory());
    EXPECT_EQ("INSERT INTO T_BOOKMARK VALUES(2,1,2);\n", DumpTable(Db(), "T_BOOKMARK"));
    EXPECT_EQ(ListItemVector{Item(L"Drums\\Snares\\snare.wav")}, folder->members);
    // Removal touches only the library; the file stays on disk.
    EXPECT_TRUE(::PathFileExistsW(disk / L"Drums\\kick.wav"));
}

TEST_F(RemoveSoundFolder, NoAndFailuresChangeNothing)
{
    const std::string before = Dump();
    const CString memory = Memory();
    Answer({L"no"});
    app->RemoveSoundFolder(Top(0));
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(memory, Memory());

    // Makes every delete from T_CONTENT abort, so the confirmed removal fails and must leave the
    // database and memory as before, with one box.
    Exec(L"CREATE TRIGGER refuse BEFORE DELETE ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string withTrigger = Dump();
    Answer({L"yes"});
    app->RemoveSoundFolder(Top(0));
    EXPECT_EQ(withTrigger, Dump());
    EXPECT_EQ(memory, Memory());
    EXPECT_EQ(1u, boxes.texts.size());
}

} // namespace
