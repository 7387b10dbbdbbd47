#include "SearchQuery.h"

#include "SplitWords.h"
#include "Text.h"

namespace {

bool Occurs(const CString& text, const CString& word)
{
    return word.IsEmpty() || text.Find(word) >= 0;
}

} // namespace

CSearchQuery::CSearchQuery(const CString& text)
{
    std::vector<CString> working;
    for (const CString& word : SplitWords(text)) {
        CString lower = zel::LowerCase(word);
        if (!lower.IsEmpty() && lower[0] == L'-')
            excluded_.push_back(lower.Mid(1));
        else
            working.push_back(lower);
    }

    // Every "|" joins its neighbours into the one group of alternatives. The
    // empty word before a bar is no alternative; the one after it is, and
    // since it occurs everywhere it satisfies the group.
    for (size_t i = 0; i < working.size(); ++i) {
        if (working[i] != L"|") continue;
        if (i > 0 && i + 1 < working.size()) {
            if (!working[i - 1].IsEmpty()) {
                alternatives_.push_back(working[i - 1]);
                working[i - 1].Empty();
            }
            alternatives_.push_back(working[i + 1]);
            working[i + 1].Empty();
        }
        working[i].Empty();
    }

    for (const CString& word : working)
        if (!word.IsEmpty()) required_.push_back(word);
}

bool CSearchQuery::Matches(const CString& text) const
{
    for (const CString& word : required_)
        if (!Occurs(text, word)) return false;
    if (!alternatives_.empty()) {
        bool any = false;
        for (const CString& word : alternatives_) {
            if (Occurs(text, word)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    for (const CString& word : excluded_)
        if (Occurs(text, word)) return false;
    return true;
}
