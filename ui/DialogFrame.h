// What the dialogs share when they open: the common controls their
// templates name, the tab items and placing a page on a tab's display area.
#pragma once

#include "CString.h"

#include <windows.h>

namespace DialogFrame {

// Registers the progress bar, tab and list view control classes (once is enough; more is harmless).
void RegisterControls();
void InsertTab(HWND tab, int index, const CString& text);
// Moves the page onto the tab's display area (in the dialog's coordinates),
// right after the tab in the Z order, shown when asked; gives it the tab
// body's background while visual styles are active.
void PlacePage(HWND tab, HWND page, bool show);

} // namespace DialogFrame
