// What a typed folder or file name must be before the program renames anything.
#pragma once

#include "CString.h"

// False for an empty name, one holding \ / : * ? " < > | or a control
// character, "." and "..", and a name ending in a dot or a space: Windows
// would refuse such a name, or quietly store another one than was typed.
bool IsAcceptableName(const CString& name);
