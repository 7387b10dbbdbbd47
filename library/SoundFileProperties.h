// A new list item describing a sound file: size, time stamp, format,
// duration and, for WAV and AIFF, the store's tags.
#pragma once

#include "ExtensionFilter.h"
#include "ListItem.h"
#include "Path.h"

// Empty only when the filter refuses the file's extension; a file that
// cannot be read gives an item with its path and last update only. The
// calling thread must have initialised COM (other formats go through a
// DirectShow graph).
ListItemPtr CreateListItemFromFile(const zel::CPath& path, const IExtensionFilter& filter);

// Exactly 10 characters, each a letter or digit of any script.
bool IsStoreSoundId(const CString& text);
