// Lets GoogleTest show CString values as quoted UTF-8 text in failure messages.
#pragma once

#include "CString.h"

#include <ostream>

void PrintTo(const CString& text, std::ostream* os);
