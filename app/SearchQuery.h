// CSearchQuery: what a search box text asks for. Words are lower-cased;
// "-word" excludes, "a | b" makes alternatives, every other word is required.
#pragma once

#include "CString.h"

#include <vector>

class CSearchQuery {
public:
    // The text as typed (already trimmed).
    explicit CSearchQuery(const CString& text);

    // text must already be lower-cased. An empty word occurs in every text.
    bool Matches(const CString& text) const;

    const std::vector<CString>& GetRequired() const { return required_; }
    const std::vector<CString>& GetAlternatives() const { return alternatives_; }
    const std::vector<CString>& GetExcluded() const { return excluded_; }

private:
    std::vector<CString> required_;
    std::vector<CString> alternatives_;
    std::vector<CString> excluded_;
};
