// Numbers typed as text by the user, read strictly.
#pragma once

#include "CString.h"

// A decimal number and nothing else: optional sign, digits, optional
// fraction. value is set only when the whole text is such a number.
bool ParseDecimal(const CString& text, double& value);
