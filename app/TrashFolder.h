// The trash folder's own rules: the names free there, making it on demand,
// and the check that guards every deletion inside it.
#pragma once

#include "CString.h"
#include "Error.h"

#include <windows.h>

class CTrashCan;

// name itself when neither the trash folder holds something of that name nor
// the trash can knows an entry of it (whose file may have gone by other
// means); else the first free "name (n)" for a folder, "name (n).ext" for a
// file, n counting from 1.
CString FreeTrashName(const CTrashCan& trashCan, const CString& name, bool isFolder);

// Makes the trash folder with its missing parents; throws the error list
// "Cannot move the file to trash." / "Failed to create trash folder." on failure.
void MakeTrashFolder(const CString& folder);

// Whether folder can be the trash folder whose contents are deleted for good:
// an absolute path whose last component is "Trashes".
bool IsTrashFolderPath(const CString& folder);

// Deletes everything inside folder for good (not into the recycle bin);
// each entry that could not be deleted adds its path and the reason.
void DeleteFolderContents(const CString& folder, zel::CError& errors);
