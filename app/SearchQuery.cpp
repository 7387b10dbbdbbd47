#include "SearchQuery.h"

#include "SplitWords.h"
#include "Text.h"

namespace {

// An inline scan: the C runtime's wmemchr and wmemcmp behind
// std::wstring::find are several times slower under Wine.
bool Occurs(const CString& text, const CString& word)
{
    const std::wstring& t = text.str();
    const std::wstring& w = word.str();
    if (w.size() > t.size()) return false;
    if (w.empty()) return true;
    const wchar_t first = w[0];
    const size_t rest = w.size() - 1;
    const wchar_t* tail = w.data() + 1;
    for (const wchar_t *at = t.data(), *last = t.data() + (t.size() - w.size()); at <= last; ++at) {
        if (*at != first) continue;
        size_t i = 0;
        while (i < rest && at[1 + i] == tail[i]) ++i;
        if (i == rest) return true;
    }
    return false;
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
