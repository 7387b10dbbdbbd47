// SplitWords: the words of a search box text.
#pragma once

#include "CString.h"

#include <vector>

// Splits at every character up to U+0020 and at U+3000. A separator that
// does not end a word adds an empty word, and so does a trailing separator,
// so "a  b" gives "a", "", "b" and " a" gives "", "a".
std::vector<CString> SplitWords(const CString& text);
