/*
 * Defines the program's single text table and fills it from the built-in entries in the chosen
 * language.
 */
#include "TextTable.h"

#include "TextTableData.h"

CTextTable texts;

void CTextTable::Load(int newLanguage)
{
    language = newLanguage == LANGUAGE_ENGLISH ? LANGUAGE_ENGLISH : LANGUAGE_JAPANESE;
    ++loads;
    table_.clear();
    for (const TextTableEntry& entry : TEXT_TABLE_ENTRIES)
        table_[entry.category][entry.id] = language == LANGUAGE_ENGLISH ? entry.english : entry.japanese;
}
