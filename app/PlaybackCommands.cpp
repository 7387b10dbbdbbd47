// Placeholders of the playback commands: the keys reach these and nothing
// plays yet. Replaced as a whole by the real commands.
#include "Application.h"

void CApplication::PlayOrStop() {}
void CApplication::PlayOrPause() {}
void CApplication::PlayPrevious() {}
void CApplication::PlayNextItem() {}
void CApplication::ToggleLooping() {}
