// CTextTable: the user-interface texts, keyed by (category, id) and filled in
// one language at a time. Only the user-interface thread loads and reads it.
#pragma once

#include "CString.h"

#include <map>

class CTextTable {
public:
    using Category = std::map<int, CString>;

    static constexpr int LANGUAGE_ENGLISH = 0;
    static constexpr int LANGUAGE_JAPANESE = 1;

    // Replaces the whole table with the texts of one language: 0 English,
    // any other value Japanese (and the language becomes 1).
    void Load(int newLanguage);

    // texts[category][id]: a missing key is inserted with an empty text, so a
    // lookup never fails (and is a write).
    Category& operator[](int category) { return table_[category]; }

    // 0 English, 1 Japanese; read directly by the settings, the updater's
    // command line and the views that choose texts by language.
    int language = LANGUAGE_ENGLISH;
    // Counts the Loads: texts built from the table are stale when it moved.
    unsigned loads = 0;

private:
    std::map<int, Category> table_;
};

// The program's one table, empty and English until the first Load.
extern CTextTable texts;
