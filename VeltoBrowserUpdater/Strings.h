// The updater's message table: every text it shows, in Japanese or English,
// looked up by (group, id).
#pragma once

#include "CFString.h"
#include "MessageBox.h"
#include "MessageTable.h"

namespace zel {

extern const CFString LANG_JP;
extern const CFString LANG_EN;

enum {
    STR_GROUP_WORDS = 0,
    STR_GROUP_UPDATE = 1,
    STR_GROUP_UPDATE_STATUS = 2,
    STR_GROUP_MESSAGES = 99,
};

enum {
    STR_ID_YES = 1, // in STR_GROUP_WORDS
    STR_ID_NO = 2,
    STR_ID_TITLE_ERROR = 0, // in STR_GROUP_MESSAGES
    STR_ID_TITLE_WARNING = 1,
    STR_ID_TITLE_CONFIRMATION = 2,
    STR_ID_TITLE_INFORMATION = 3,
};

class Strings : public MessageTable {
public:
    // Empties the table and fills the texts of the language; any key but
    // LANG_EN gives the Japanese texts.
    void Load(const CFString& language);
};

extern Strings strings;

} // namespace zel
