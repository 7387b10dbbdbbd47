// The texts that tools/texts/extract_mac.py extracted from the reference message
// tables, for comparing them with a program's own table.
#pragma once

#include "MessageTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace testtexts {

using Texts = std::map<std::pair<int, int>, std::string>;

inline std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        char next = text[++i];
        plain += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return plain;
}

// The texts of one program and language; a missing or empty data file fails the test.
inline Texts Reference(const std::string& program, const std::string& language)
{
    std::ifstream file(MAC_TEXTS_DATA);
    Texts texts;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string rowProgram, rowLanguage, group, id, text;
        std::getline(fields, rowProgram, '\t');
        std::getline(fields, rowLanguage, '\t');
        std::getline(fields, group, '\t');
        std::getline(fields, id, '\t');
        std::getline(fields, text);
        if (rowProgram == program && rowLanguage == language)
            texts[{std::stoi(group), std::stoi(id)}] = Unescape(text);
    }
    if (texts.empty())
        ADD_FAILURE() << "no reference texts of " << program << "/" << language << " in " << MAC_TEXTS_DATA
                      << " (the extraction test makes this file from the reference text tables)";
    return texts;
}

// Every reference text is in the table character for character, and the table holds nothing else.
inline void ExpectSameTexts(const Texts& reference, const zel::MessageTable& table)
{
    size_t held = 0;
    for (const auto& group : table.Texts())
        held += group.second.size();
    EXPECT_EQ(reference.size(), held);
    for (const auto& [key, text] : reference)
        EXPECT_EQ(text, table.Get(key.first, key.second).ToString()) << "(" << key.first << ", " << key.second << ")";
}

} // namespace testtexts
