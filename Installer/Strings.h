// The installer's message table: every text it shows, in Japanese or English,
// looked up by (group, id).
#pragma once

#include "CFString.h"
#include "MessageBox.h"
#include "MessageTable.h"

extern const CFString LANG_JP;
extern const CFString LANG_EN;

enum {
    STR_GROUP_WORDS = 0,
    STR_GROUP_WELCOME = 1,
    STR_GROUP_LICENSE = 4,
    STR_GROUP_FORMATS = 5,
    STR_GROUP_DESTINATION = 6,
    STR_GROUP_INSTALLING = 7,
    STR_GROUP_COMPLETE = 8,
    STR_GROUP_OVERWRITE = 13,
    STR_GROUP_DATA_LOCATION = 14,
    STR_GROUP_MESSAGES = 99,
};

enum {
    STR_ID_PRODUCT_NAME = 0, // in STR_GROUP_WORDS
    STR_ID_YES = 1,
    STR_ID_NO = 2,
    STR_ID_TITLE_ERROR = 1, // in STR_GROUP_MESSAGES
    STR_ID_TITLE_CONFIRMATION = 3,
};

class CStrings : public zel::MessageTable {
public:
    // Empties the table and fills the texts of "jp" or "en"; any other
    // language leaves it empty. The product name (0, 0) goes with it.
    void Load(const CFString& language);
    const CFString& Language() const { return language_; }

private:
    CFString language_;
};

extern CStrings strings;

// The installer calls the alert boxes without a namespace.
using zel::ErrorBox;
using zel::QueryBox;
