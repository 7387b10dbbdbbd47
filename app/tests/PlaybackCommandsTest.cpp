// The playback commands on a running application with a real player: which
// sound becomes current, the pause flag, the play list and the selection,
// for each command from each state; the play list after a re-sort; the
// playback settings.
#include "Application.h"
#include "ApplicationFixture.h"
#include "DialogTestSupport.h"
#include "ListColumns.h"
#include "Player.h"
#include "PlayerSettingsDialog.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Start { NOTHING, PLAYING, PAUSED };
enum class Command { PLAY_OR_STOP, PLAY_OR_PAUSE, PLAY, NEXT, PREVIOUS };

void RunCommand(CApplication& app, Command command)
{
    switch (command) {
    case Command::PLAY_OR_STOP: app.PlayOrStop(); break;
    case Command::PLAY_OR_PAUSE: app.PlayOrPause(); break;
    case Command::PLAY: app.Play(); break;
    case Command::NEXT: app.PlayNextItem(); break;
    case Command::PREVIOUS: app.PlayPrevious(); break;
    }
}

} // namespace

TEST_F(ApplicationFixture, PlaybackCommandsFromEachState)
{
    REQUIRE_SOUND_OUTPUT();
    // Folder A holds a0 a1 a2 in display order; B, its neighbour, b0 b1.
    const ListItemPtr a0 = aItems[0], a1 = aItems[1], a2 = aItems[2], b0 = bItems[0];
    const ListItemVector allA = aItems;
    const ListItemVector none;
    struct Case {
        const char* name;
        Start start;
        ListItemPtr selected;
        Command command;
        ListItemPtr current;  // empty: nothing plays
        bool paused;
        ListItemVector playList;
        ListItemPtr selectedAfter;
        TreeNodePtr folderAfter;
    } cases[] = {
        {"Enter, nothing selected, nothing plays", Start::NOTHING, nullptr, Command::PLAY_OR_STOP, nullptr, false, none,
         nullptr, a},
        {"Enter on a row plays it with the folder as play list", Start::NOTHING, a2, Command::PLAY_OR_STOP, a2, false,
         allA, a2, a},
        {"Enter on the playing row stops it", Start::PLAYING, a1, Command::PLAY_OR_STOP, nullptr, false, none, a1, a},
        {"Enter on another row plays that one", Start::PLAYING, a2, Command::PLAY_OR_STOP, a2, false, allA, a2, a},
        {"Enter, nothing selected, stops", Start::PLAYING, nullptr, Command::PLAY_OR_STOP, nullptr, false, none,
         nullptr, a},
        {"Space pauses", Start::PLAYING, a2, Command::PLAY_OR_PAUSE, a1, true, none, a2, a},
        {"Space resumes although another row is selected", Start::PAUSED, a2, Command::PLAY_OR_PAUSE, a1, false, none,
         a2, a},
        {"Play while paused plays the selected row", Start::PAUSED, a2, Command::PLAY, a2, false, allA, a2, a},
        {"Play while playing pauses", Start::PLAYING, a2, Command::PLAY, a1, true, none, a2, a},
        {"Play with nothing selected starts the first row", Start::NOTHING, nullptr, Command::PLAY, a0, false, allA,
         a0, a},
        {"Next while playing plays the next row", Start::PLAYING, a1, Command::NEXT, a2, false, allA, a2, a},
        {"Next while paused only moves and stops", Start::PAUSED, a1, Command::NEXT, nullptr, false, allA, a2, a},
        {"Next on the last row crosses into B without playing", Start::NOTHING, a2, Command::NEXT, nullptr, false,
         bItems, b0, b},
        {"Previous near the start plays the previous row", Start::PLAYING, a1, Command::PREVIOUS, a0, false, allA, a0,
         a},
    };
    for (const Case& c : cases) {
        app->GetPlayer()->Stop();
        app->ClearPlayList();
        app->SelectNode(a);
        Select(c.selected);
        if (c.start != Start::NOTHING) app->PlayItem(a, a1, 0);
        if (c.start == Start::PAUSED) app->TogglePause();

        RunCommand(*app, c.command);

        PlayItemPtr current = app->GetCurrentItem();
        EXPECT_EQ(c.current ? c.current->serial : -1, current ? current->serial : -1) << c.name;
        EXPECT_EQ(c.paused, app->IsPaused()) << c.name;
        EXPECT_EQ(Serials(c.playList), PlayListSerials()) << c.name;
        EXPECT_EQ(c.selectedAfter, list->GetFirstSelectedItem()) << c.name;
        EXPECT_EQ(c.folderAfter, app->GetSelectedNode()) << c.name;
    }
}

TEST_F(ApplicationFixture, SoundsOfTheTrashAreNeverPlayed)
{
    REQUIRE_SOUND_OUTPUT();
    // A bookmark still lists a trashed sound, its path made relative.
    auto trashed = NewItem(L"t.wav", 3);
    bookmark->members.push_back(trashed);
    app->GetTrashCan()->AddFile(L"t.wav", folder / L"A\\t.wav", trashed);
    app->PlayItem(bookmark, trashed, 0);
    EXPECT_FALSE(app->GetCurrentItem());
    app->PlayItem(app->GetTrashCanRoot(), trashed, 0);
    EXPECT_FALSE(app->GetCurrentItem());
    // A sound of the folder shown is played.
    app->PlayItem(a, aItems[0], 0);
    EXPECT_TRUE(app->GetCurrentItem());
}

TEST_F(ApplicationFixture, KeyboardSelectionPlaysAndDoubleClickEmptiesThePlayList)
{
    REQUIRE_SOUND_OUTPUT();
    app->SelectNode(a);
    Select(aItems[0]);
    app->PlayOrStop();
    ASSERT_EQ(3u, PlayListSerials().size());
    // An arrow key moves the selection: the new row plays, the play list stays.
    list->OnKeyDown(VK_DOWN);
    PlayItemPtr current = app->GetCurrentItem();
    ASSERT_TRUE(current);
    EXPECT_EQ(aItems[1]->serial, current->serial);
    EXPECT_EQ(3u, PlayListSerials().size());
    // Re-sorting descending keeps the play list in the new display order.
    app->GetEditor()->OnColumnClick(header->GetColumns()->Find(COLUMN_FILE_NAME));
    app->GetEditor()->OnColumnClick(header->GetColumns()->Find(COLUMN_FILE_NAME));
    EXPECT_EQ(Serials({aItems[2], aItems[1], aItems[0]}), PlayListSerials());

    // A double-click plays the one sound with an empty play list.
    list->OnItemDblClick(aItems[1]);
    EXPECT_EQ(aItems[1]->serial, app->GetCurrentItem()->serial);
    EXPECT_TRUE(PlayListSerials().empty());
}

// Next while nothing plays makes the folder the play list; between two steps
// a renamed item or a play list set elsewhere reaches the player, and with
// nothing changed the entries stay those of the first step.
TEST_F(ApplicationFixture, NextKeepsThePlayListInStepWithTheFolder)
{
    const struct {
        const char* name;
        std::function<void()> change;
        bool kept;
    } cases[] = {
        {"nothing changed", [] {}, true},
        {"an item renamed", [&] { aItems[2]->SetPath(folder / L"A\\renamed.wav"); }, false},
        {"the player's list set elsewhere", [&] { app->GetPlayer()->SetPlayList({}); }, false},
    };
    for (const auto& c : cases) {
        app->ClearPlayList();
        app->SelectNode(a);
        Select(aItems[0]);
        app->PlayNextItem();
        const CPlayer::PlayList before = app->GetPlayer()->GetPlayList();
        c.change();
        Select(aItems[0]);
        app->PlayNextItem();

        const CPlayer::PlayList after = app->GetPlayer()->GetPlayList();
        const ListItemVector& shown = list->GetItems();
        ASSERT_EQ(shown.size(), after.size()) << c.name;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->serial, after[i]->serial) << c.name;
            EXPECT_EQ(shown[i]->GetPath().str(), after[i]->path.str()) << c.name;
        }
        EXPECT_EQ(c.kept, before == after) << c.name;
    }
}

// Re-sorting the list while a sound of another folder plays: the play list
// takes the play folder's new order; once that folder is gone it empties.
TEST_F(ApplicationFixture, ReSortingKeepsThePlayListInThePlayFoldersOrder)
{
    REQUIRE_SOUND_OUTPUT();
    app->SelectNode(a);
    Select(aItems[1]);
    app->PlayOrStop();
    ASSERT_EQ(Serials(aItems), PlayListSerials());
    app->SelectNode(b);
    const ListColumnPtr name = header->GetColumns()->Find(COLUMN_FILE_NAME);
    app->GetEditor()->OnColumnClick(name);
    app->GetEditor()->OnColumnClick(name);
    EXPECT_EQ(Serials({aItems[2], aItems[1], aItems[0]}), PlayListSerials());

    a->RemoveFromParent();
    a.reset();
    app->GetEditor()->OnColumnClick(name);
    EXPECT_TRUE(PlayListSerials().empty());
    EXPECT_EQ(aItems[1]->serial, app->GetCurrentItem()->serial);
}

// OK in the playback settings: the flag and the interval typed take effect.
TEST_F(ApplicationFixture, PlaybackSettingsTakeEffectOnOk)
{
    app->SetAutoPlay(true);
    app->SetAutoPlayInterval(250);
    DialogTest::WhileOpen([&] { app->ShowPlayerSettings(); },
                          [&] {
                              const HWND dialog = DialogTest::Find(texts[5][2]);
                              if (!dialog) return false;
                              const HWND page = ::FindWindowExW(dialog, nullptr, L"#32770", nullptr);
                              ::CheckDlgButton(page, CPlayerSettingsDialog::IDC_AUTO_PLAY, BST_UNCHECKED);
                              ::SetDlgItemTextW(page, CPlayerSettingsDialog::IDC_INTERVAL, L"1500");
                              ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                              return true;
                          });
    EXPECT_FALSE(app->GetAutoPlay());
    EXPECT_EQ(1500, app->GetAutoPlayInterval());
}

TEST_F(ApplicationFixture, CurrentSampleShowsThePlayingSoundElseTheLastSelected)
{
    app->SelectNode(b);
    Select(bItems[1]);
    app->SelectNode(a);
    app->ShowCurrentItem();
    EXPECT_EQ(TreeNodePtr(b), app->GetSelectedNode());
    EXPECT_EQ(bItems[1], list->GetFirstSelectedItem());

    REQUIRE_SOUND_OUTPUT();
    app->PlayItem(b, bItems[0], 0);
    app->SelectNode(a);
    Select(aItems[2]);
    app->ShowCurrentItem();
    EXPECT_EQ(TreeNodePtr(b), app->GetSelectedNode());
    EXPECT_EQ(bItems[0], list->GetFirstSelectedItem());

    // The playing sound left its folder: nothing moves.
    app->GetFolderItemMap()[zel::MakeFolderKey(b->GetPath())].clear();
    app->SelectNode(a);
    app->ShowCurrentItem();
    EXPECT_EQ(TreeNodePtr(a), app->GetSelectedNode());
}

TEST_F(ApplicationFixture, VolumeIsClampedAndLoopingKeepsItsCountWhenUnchanged)
{
    for (auto [given, stored] : {std::pair{-0.2, 0.0}, {1.7, 1.0}, {0.25, 0.25}}) {
        app->SetVolume(given);
        EXPECT_DOUBLE_EQ(stored, app->GetVolume()) << given;
    }
    app->SetLooping(true);
    app->ToggleLooping();
    EXPECT_FALSE(app->GetLooping());
    app->SetAutoPlayInterval(-5);
    EXPECT_EQ(-5, app->GetAutoPlayInterval());
}
