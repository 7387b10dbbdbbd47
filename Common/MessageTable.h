// A program's texts by (group, id). Lookups never insert, so that the install
// worker and other threads may read the table while nobody writes it.
#pragma once

#include "CFString.h"

#include <cstddef>
#include <map>

namespace zel {

// One text of a program's table in both languages.
struct MessageRow {
    int group;
    int id;
    const char* english;
    const char* japanese;
};

// The words of the alert boxes, from the running program's own table; each
// program's message table defines GetAlertTexts.
struct AlertTexts {
    CFString yes;
    CFString no;
    CFString errorTitle;
    CFString confirmationTitle;
};
AlertTexts GetAlertTexts();

class MessageTable {
public:
    // The text, or an empty text when the table lacks the key.
    CFString Get(int group, int id) const;
    void Set(int group, int id, const CFString& text);
    void Clear() { table_.clear(); }
    // Adds the texts of one language of the rows.
    template <size_t N>
    void Fill(const MessageRow (&rows)[N], bool english)
    {
        for (const MessageRow& row : rows)
            Set(row.group, row.id, english ? row.english : row.japanese);
    }
    // The answer words of wordsGroup and the titles of messagesGroup.
    AlertTexts AlertWords(int wordsGroup, int yesId, int noId, int messagesGroup, int errorTitleId,
                          int confirmationTitleId) const;
    // Every text, by group and then id.
    const std::map<int, std::map<int, CFString>>& Texts() const { return table_; }

private:
    std::map<int, std::map<int, CFString>> table_;
};
} // namespace zel
