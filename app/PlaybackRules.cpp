/*
 * Pure decision functions that turn the player's current item, its pause state and the list's
 * selection into a CListPlayAction or CSelectionPlayAction, leaving the caller to carry the action
 * out. IsCurrent is their shared test for whether a list row is the sound now loaded in the
 * player.
 */
#include "PlaybackRules.h"

namespace {

// Compares serials, not pointers; either side being empty counts as not current.
bool IsCurrent(const ListItemPtr& item, const PlayItemPtr& current)
{
    return item && current && item->serial == current->serial;
}

} // namespace

CListPlayAction DecidePlayOrStop(const CListPlayState& state)
{
    if (state.current) {
        // With a sound loaded, Enter on its own row or on no row stops, and any other selected row
        // replaces it.
        if (!state.selected || IsCurrent(state.selected, state.current)) return CListPlayAction::STOP;
        return CListPlayAction::START_SELECTED;
    }
    return state.selected ? CListPlayAction::START_SELECTED : CListPlayAction::NOTHING;
}

CListPlayAction DecidePlayOrPause(const CListPlayState& state)
{
    if (state.current) return CListPlayAction::TOGGLE_PAUSE;
    return state.selected ? CListPlayAction::START_SELECTED : CListPlayAction::NOTHING;
}

CListPlayAction DecidePlay(const CListPlayState& state)
{
    if (state.current) {
        // While playing, Play only toggles (pauses) whatever is selected; only a paused player
        // with a different row selected switches to it.
        if (!state.paused || !state.selected || IsCurrent(state.selected, state.current))
            return CListPlayAction::TOGGLE_PAUSE;
        return CListPlayAction::START_SELECTED;
    }
    if (state.selected) return CListPlayAction::START_SELECTED;
    return state.listEmpty ? CListPlayAction::NOTHING : CListPlayAction::START_FIRST_ROW;
}

double GetRestartThreshold(double duration)
{
    // Adding 0.5 rounds the duration to the nearest second before comparing: 9.4 s gives 1, 9.5 s
    // gives 2, 29.6 s gives 3.
    if (duration + 0.5 < 10) return 1;
    if (duration + 0.5 < 30) return 2;
    return 3;
}

bool RestartsOnPrevious(const PlayItemPtr& current, bool paused, double position)
{
    // A paused sound never restarts, so "previous" moves to the previous item.
    return current && !paused && position >= GetRestartThreshold(current->duration);
}

CSelectionPlayAction DecideSelectionPlayback(const PlayItemPtr& current, bool paused, bool byKeyboard,
                                             const ListItemVector& selected)
{
    if (!current) return CSelectionPlayAction::UPDATE_VIEW;
    if (paused) {
        // Only the first selected row is compared; an empty selection leaves the paused sound
        // alone.
        if (!selected.empty() && !IsCurrent(selected.front(), current)) return CSelectionPlayAction::STOP;
        return CSelectionPlayAction::NOTHING;
    }
    // Mouse clicks and multiple selections never interrupt the playing sound.
    if (byKeyboard && selected.size() == 1 && !IsCurrent(selected.front(), current))
        return CSelectionPlayAction::PLAY_SELECTED;
    return CSelectionPlayAction::NOTHING;
}
