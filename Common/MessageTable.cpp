/*
 * Looks texts up by group and then id, stores them, and gathers the alert-box words from two
 * groups.
 */
#include "MessageTable.h"

namespace zel {

CFString MessageTable::Get(int group, int id) const
{
    auto texts = table_.find(group);
    if (texts == table_.end())
        return CFString();
    auto text = texts->second.find(id);
    return text == texts->second.end() ? CFString() : text->second;
}

void MessageTable::Set(int group, int id, const CFString& text)
{
    // operator[] creates the group's map on first use; setting the same key twice keeps the later
    // text.
    table_[group][id] = text;
}

AlertTexts MessageTable::AlertWords(int wordsGroup, int yesId, int noId, int messagesGroup, int errorTitleId,
                                    int confirmationTitleId) const
{
    return {Get(wordsGroup, yesId), Get(wordsGroup, noId), Get(messagesGroup, errorTitleId),
            Get(messagesGroup, confirmationTitleId)};
}

} // namespace zel
