/*
 * Joins the file name and the descriptive column texts, each preceded by one space, adds the
 * catalogue columns of a sample, FX or music record only when the item has that record, then
 * lower-cases the whole text.
 */
#include "ItemSearchText.h"

#include "Text.h"

#include <initializer_list>

namespace {

void AppendColumns(const CListItem& item, std::initializer_list<int> columns, CString& text)
{
    for (int column : columns) {
        text += L' ';
        text += item.GetColumnText(column);
    }
}

} // namespace

CString MakeItemSearchText(const CListItem& item)
{
    CString text = item.GetColumnText(COLUMN_FILE_NAME);
    AppendColumns(item, {COLUMN_TEMPO, COLUMN_KEY, COLUMN_GENRE, COLUMN_INSTRUMENTS, COLUMN_USER_MEMO, COLUMN_USER_TAG},
                  text);
    if (item.GetSampleParams()) AppendColumns(item, {COLUMN_SAMPLE_NAME, COLUMN_SAMPLE_TYPE}, text);
    if (item.GetFXParams()) AppendColumns(item, {COLUMN_FX_KEYWORD, COLUMN_FX_DESCRIPTION}, text);
    if (item.GetMusicParams())
        AppendColumns(item, {COLUMN_MUSIC_TITLE, COLUMN_MUSIC_DESCRIPTION, COLUMN_MUSIC_KEYWORD}, text);
    return text.MakeLower();
}
