// The decisions of the playback commands that depend only on the player's
// state and the list's selection, kept apart from the windows and the player
// so that every case can be checked on its own.
#pragma once

#include "ListItem.h"
#include "PlayItem.h"

// What a playback command does with the list.
enum class CListPlayAction {
    NOTHING,
    STOP,            // the player stops; play list and play folder stay
    TOGGLE_PAUSE,
    START_SELECTED,  // starts the list's first selected item
    START_FIRST_ROW, // selects the list's first row and starts it
};

struct CListPlayState {
    PlayItemPtr current;     // the player's current item, empty when none
    bool paused = false;
    ListItemPtr selected;    // the list's first selected item, empty when none
    bool listEmpty = true;
};

// Enter: stops the sound when its row or no row is selected, else plays the selection.
CListPlayAction DecidePlayOrStop(const CListPlayState& state);
// Space: pauses or resumes a current sound, else plays the selection.
CListPlayAction DecidePlayOrPause(const CListPlayState& state);
// The Play command and button: like Space, but while paused another selected
// row is started, and with nothing selected the first row is.
CListPlayAction DecidePlay(const CListPlayState& state);

// Seconds into the current sound from which "previous" restarts it rather
// than going to the previous item: longer sounds allow more.
double GetRestartThreshold(double duration);
bool RestartsOnPrevious(const PlayItemPtr& current, bool paused, double position);

// What a change of the list's selection does to playback.
enum class CSelectionPlayAction {
    UPDATE_VIEW,    // nothing plays: the player strip shows the selection
    STOP,           // paused, and another sound was selected
    PLAY_SELECTED,  // playing, and the keyboard moved to one other sound
    NOTHING,
};

CSelectionPlayAction DecideSelectionPlayback(const PlayItemPtr& current, bool paused, bool byKeyboard,
                                             const ListItemVector& selected);
