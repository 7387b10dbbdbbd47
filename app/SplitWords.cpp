/*
 * Splits search text into words in one pass: a run of non-separators becomes a word and swallows
 * the separator after it. Any other separator, and a final one, adds an empty word, so "a b "
 * gives "a", "b", "".
 */
#include "SplitWords.h"

namespace {

bool IsSeparator(wchar_t ch)
{
    return ch <= L' ' || ch == L'\x3000';
}

} // namespace

std::vector<CString> SplitWords(const CString& text)
{
    std::vector<CString> words;
    const int length = text.GetLength();
    int i = 0;
    while (i < length) {
        if (IsSeparator(text[i])) {
            words.emplace_back();
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && !IsSeparator(text[i])) ++i;
        words.push_back(text.Mid(start, i - start));
        // The separator that ended the word belongs to it.
        ++i;
    }
    if (length > 0 && IsSeparator(text[length - 1])) words.emplace_back();
    return words;
}
