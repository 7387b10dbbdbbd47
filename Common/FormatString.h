// Fills a message template: its first "%s" is replaced by the argument, and
// every other percent sign stays as it is.
#pragma once

#include "CFString.h"

CFString FormatString(const CFString& templateText, const CFString& argument);
