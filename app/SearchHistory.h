// The search history: each search text (case kept) with the local time of
// its last use, "YYYY-MM-DD hh:mm:ss".
#pragma once

#include "CString.h"

#include <map>
#include <vector>

using SearchHistory = std::map<CString, CString>;

constexpr size_t SEARCH_HISTORY_LIMIT = 100;

// Refreshes the time of a known text; a new text first evicts the oldest
// entries (the first in key order among equal times) down to below the limit.
void RecordSearch(SearchHistory& history, const CString& text, const CString& time);
// The texts in key order, as the search box lists them.
std::vector<CString> GetSearchTexts(const SearchHistory& history);
