// The shell's own data object for files of one folder: what the list hands
// to a drag of its sounds out of the program.
#pragma once

#include "CString.h"

#include <objidl.h>

#include <set>

// A data object (one reference, owned by the caller) for the named files of
// the folder, or null. Names the folder cannot parse (files gone since) are
// left out; null when none is left. The thread must have initialised OLE.
IDataObject* CreateFileDataObject(const CString& folder, const std::set<CString>& names);
