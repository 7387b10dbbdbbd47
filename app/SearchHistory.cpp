/*
 * Keeps the search history map current and lists its texts; the map's key order is also the list
 * order.
 */
#include "SearchHistory.h"

void RecordSearch(SearchHistory& history, const CString& text, const CString& time)
{
    auto known = history.find(text);
    if (known != history.end()) {
        history.erase(known);
    } else {
        // Times compare as text, which sorts the fixed-width stamp by time; the strict < keeps the
        // first key among equal times.
        while (history.size() >= SEARCH_HISTORY_LIMIT) {
            auto oldest = history.begin();
            for (auto it = history.begin(); it != history.end(); ++it)
                if (it->second < oldest->second) oldest = it;
            history.erase(oldest);
        }
    }
    history.emplace(text, time);
}

std::vector<CString> GetSearchTexts(const SearchHistory& history)
{
    std::vector<CString> texts;
    texts.reserve(history.size());
    for (const auto& entry : history) texts.push_back(entry.first);
    return texts;
}
