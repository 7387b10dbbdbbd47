// The search over the library's sounds, its results and its history.
#include "Application.h"

#include "DateTime.h"
#include "Editor.h"
#include "MatchingItems.h"
#include "SearchHistory.h"

#include <new>

void CApplication::Search(const CString& text)
{
    CString query = text;
    query.Trim();
    if (query.IsEmpty()) query = m_searchText;
    if (query.IsEmpty()) return;
    try {
        m_searchText = query;
        const CSearchQuery words(query);
        m_searchResults.clear();
        FindMatchingItems(m_folderItems, words, m_searchResults);
        SearchHistory history = m_searchHistory;
        RecordSearch(history, query, zel::NowText());
        SetSearchHistory(history);
        SelectNode(nullptr);
    } catch (const std::bad_alloc&) {
        // Out of memory the search just ends: what it found so far stays.
    }
}

void CApplication::SetSearchHistory(const SearchHistory& history)
{
    m_searchHistory = history;
    m_editor->GetTopView()->SetSearchHistory(GetSearchTexts(m_searchHistory));
}
