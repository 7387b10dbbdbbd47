// A library database of generated sounds, as the program would have stored
// it: one registered folder "C:\Library" whose sub-folders hold the sounds.
#pragma once

#include "CString.h"
#include "Error.h"

// The path of generated sub-folder number folder.
CString GeneratedFolderPath(int folder);
// Creates the tables in a new file and stores items sounds spread evenly over
// folders sub-folders, with the content tree; false with the reason.
bool WriteGeneratedLibrary(const CString& databasePath, int items, int folders, zel::CError& errors);
