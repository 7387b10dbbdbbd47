// The tables of the library's database: names and column lists, in the
// order of the columns in the file and of every statement's parameters.
#pragma once

struct CColumnDef {
    const wchar_t* name;
    const wchar_t* type;
};

extern const wchar_t* const T_CONTENT;
extern const wchar_t* const T_BOOKMARK;
extern const wchar_t* const T_XML;
extern const wchar_t* const T_SND_KORVID;
extern const wchar_t* const T_SND_KORVID_WORK;

constexpr int CATALOGUE_COLUMN_COUNT = 29;
constexpr int CONTENT_COLUMN_COUNT = 46;
constexpr int BOOKMARK_COLUMN_COUNT = 3;
constexpr int SOUND_COLUMN_COUNT = 31;
constexpr int XML_COLUMN_COUNT = 2;

extern const CColumnDef CATALOGUE_COLUMNS[CATALOGUE_COLUMN_COUNT];
extern const CColumnDef CONTENT_COLUMNS[CONTENT_COLUMN_COUNT];
extern const CColumnDef BOOKMARK_COLUMNS[BOOKMARK_COLUMN_COUNT];
extern const CColumnDef SOUND_COLUMNS[SOUND_COLUMN_COUNT];
extern const CColumnDef XML_COLUMNS[XML_COLUMN_COUNT];
