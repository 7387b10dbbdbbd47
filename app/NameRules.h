// What a typed folder or file name must be before the program renames anything.
#pragma once

#include "CString.h"

// False for an empty name, one holding \ / : * ? " < > | or a control
// character, "." and "..", and a name ending in a dot or a space: Windows
// would refuse such a name, or quietly store another one than was typed.
bool IsAcceptableName(const CString& name);

// True when the name holds / : * ? " < > | or a control character, which
// the file system refuses in a name (ERROR_INVALID_NAME). A backslash is
// not among them: it names a path, not a character of the name.
bool HoldsRefusedCharacter(const CString& name);
