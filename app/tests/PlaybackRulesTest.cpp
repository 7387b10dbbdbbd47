// The playback decisions: the three list commands, "previous" restarting the
// sound, and what a selection change does while a sound is current.
#include "PlaybackRules.h"

#include <gtest/gtest.h>

namespace {

using A = CListPlayAction;
using S = CSelectionPlayAction;

ListItemPtr NewItem()
{
    return std::make_shared<CListItem>();
}

// The play entry copies the item's serial and path; the duration defaults to 5 s.
PlayItemPtr PlayOf(const ListItemPtr& item, double duration = 5)
{
    return std::make_shared<CPlayItem>(item->serial, item->GetPath(), duration);
}

} // namespace

TEST(PlaybackRulesTest, ListCommandsByPlayerStateAndSelection)
{
    const ListItemPtr playing = NewItem();
    const ListItemPtr other = NewItem();
    const PlayItemPtr current = PlayOf(playing);
    enum Sel { NONE, SAME, OTHER };
    // The expected results are one per command: PlayOrStop, PlayOrPause and Play. With nothing
    // current, only a selection or a non-empty list starts anything. While playing, PlayOrStop
    // stops unless another row is selected. While paused, only Play starts another selected row
    // instead of resuming.
    struct Case {
        bool current, paused;
        Sel selected;
        bool listEmpty;
        A playOrStop, playOrPause, play;
    } cases[] = {
        // nothing current
        {false, false, NONE, true, A::NOTHING, A::NOTHING, A::NOTHING},
        {false, false, NONE, false, A::NOTHING, A::NOTHING, A::START_FIRST_ROW},
        {false, false, OTHER, false, A::START_SELECTED, A::START_SELECTED, A::START_SELECTED},
        // playing
        {true, false, NONE, false, A::STOP, A::TOGGLE_PAUSE, A::TOGGLE_PAUSE},
        {true, false, SAME, false, A::STOP, A::TOGGLE_PAUSE, A::TOGGLE_PAUSE},
        {true, false, OTHER, false, A::START_SELECTED, A::TOGGLE_PAUSE, A::TOGGLE_PAUSE},
        // paused: Space resumes, Play starts another selected row
        {true, true, NONE, false, A::STOP, A::TOGGLE_PAUSE, A::TOGGLE_PAUSE},
        {true, true, SAME, false, A::STOP, A::TOGGLE_PAUSE, A::TOGGLE_PAUSE},
        {true, true, OTHER, false, A::START_SELECTED, A::TOGGLE_PAUSE, A::START_SELECTED},
    };
    // Counts cases so a failure names the row of the table.
    int row = 0;
    for (const Case& c : cases) {
        CListPlayState state;
        state.current = c.current ? current : nullptr;
        state.paused = c.paused;
        // SAME selects the very item behind the current play entry.
        state.selected = c.selected == NONE ? nullptr : c.selected == SAME ? playing : other;
        state.listEmpty = c.listEmpty;
        EXPECT_EQ(c.playOrStop, DecidePlayOrStop(state)) << "row " << row;
        EXPECT_EQ(c.playOrPause, DecidePlayOrPause(state)) << "row " << row;
        EXPECT_EQ(c.play, DecidePlay(state)) << "row " << row;
        ++row;
    }
}

// The threshold grows with duration + 0.5: 1 s below 10, 2 s below 30, otherwise 3 s. A position
// at the threshold restarts: at 40 s, 3.0 restarts but 2.9 does not. At 9.5 s, 9.5 + 0.5 = 10 is
// not below 10, so 1.2 falls short of 2 s.
TEST(PlaybackRulesTest, PreviousRestartsOnlyPastTheThresholdOfTheDuration)
{
    const ListItemPtr item = NewItem();
    struct Case {
        double duration, position;
        bool paused, restarts;
    } cases[] = {
        {9, 1.2, false, true},    // 9 + 0.5 < 10: 1 s
        {9, 0.9, false, false},
        {9.5, 1.2, false, false}, // 9.5 + 0.5 is not below 10: 2 s
        {9.5, 2.0, false, true},
        {29.4, 2.5, false, true},
        {29.5, 2.5, false, false}, // 3 s from here on
        {40, 2.9, false, false},
        {40, 3.0, false, true},
        {40, 30, true, false},     // paused: never
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.restarts, RestartsOnPrevious(PlayOf(item, c.duration), c.paused, c.position))
            << c.duration << " s at " << c.position;
    // With no current sound nothing restarts, whatever the position.
    EXPECT_FALSE(RestartsOnPrevious(nullptr, false, 100));
}

// With nothing current any change only updates the view. While paused, the first selected row
// decides: another row stops, the current one or an empty selection does nothing. While playing,
// only a keyboard move to one other row plays it.
TEST(PlaybackRulesTest, SelectionChangesByStateMethodCountAndSerial)
{
    const ListItemPtr playing = NewItem();
    const ListItemPtr other = NewItem();
    const PlayItemPtr current = PlayOf(playing);
    struct Case {
        // keyboard says the change came from keys rather than a click.
        bool current, paused, keyboard;
        ListItemVector selected;
        S action;
    } cases[] = {
        {false, false, true, {other}, S::UPDATE_VIEW},
        {false, false, false, {}, S::UPDATE_VIEW},
        {true, true, false, {other}, S::STOP},
        {true, true, true, {other, playing}, S::STOP},
        {true, true, true, {playing, other}, S::NOTHING},
        {true, true, true, {}, S::NOTHING},
        {true, false, true, {other}, S::PLAY_SELECTED},
        {true, false, true, {playing}, S::NOTHING},
        {true, false, true, {other, playing}, S::NOTHING},  // Shift+arrow extends: no new sound
        {true, false, false, {other}, S::NOTHING},          // a click while playing starts nothing
    };
    // row++ inside the message numbers each case in turn.
    int row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(c.action, DecideSelectionPlayback(c.current ? current : nullptr, c.paused, c.keyboard, c.selected))
            << "row " << row++;
}
