#include "ListSort.h"

#include <algorithm>
#include <new>

namespace {

// What the comparators read, taken once per item before sorting.
struct CSortItem {
    ListItemPtr item;
    size_t start;
    CString fileName, format, stereo, key, genre, instruments, memo, tag;
    CString sampleName, sampleDownloadName, sampleType;
    CString fxKeyword, fxDownloadName, fxDescription;
    CString musicSourceId, musicTitle, musicDownloadName, musicDescription, musicKeyword;
    double duration, sampleRate, bits, channels, tempo;
    double keyPitchId = 0, keySignId = 0, sampleBeatId = 0, barCount = 0, musicBeatId = 0;

    CSortItem(const ListItemPtr& listItem, size_t position)
        : item(listItem), start(position), fileName(item->GetColumnText(COLUMN_FILE_NAME)),
          format(item->GetColumnText(COLUMN_FORMAT)), stereo(item->GetColumnText(COLUMN_STEREO_MONO)),
          key(item->GetColumnText(COLUMN_KEY)), genre(item->GetColumnText(COLUMN_GENRE)),
          instruments(item->GetColumnText(COLUMN_INSTRUMENTS)), memo(item->GetColumnText(COLUMN_USER_MEMO)),
          tag(item->GetColumnText(COLUMN_USER_TAG)), duration(item->duration), sampleRate(item->sampleRate),
          bits(item->bits), channels(item->channels), tempo(item->tempo)
    {
        if (auto sample = item->GetSampleParams()) {
            sampleName = item->GetColumnText(COLUMN_SAMPLE_NAME);
            sampleDownloadName = item->GetColumnText(COLUMN_SAMPLE_DOWNLOAD_NAME);
            sampleType = item->GetColumnText(COLUMN_SAMPLE_TYPE);
            keyPitchId = sample->keyPitchId;
            keySignId = sample->keySignId;
            sampleBeatId = sample->beatId;
            barCount = sample->barCount;
        }
        if (item->GetFXParams()) {
            fxKeyword = item->GetColumnText(COLUMN_FX_KEYWORD);
            fxDownloadName = item->GetColumnText(COLUMN_FX_DOWNLOAD_NAME);
            fxDescription = item->GetColumnText(COLUMN_FX_DESCRIPTION);
        }
        if (auto music = item->GetMusicParams()) {
            musicSourceId = item->GetColumnText(COLUMN_MUSIC_SOURCE_ID);
            musicTitle = item->GetColumnText(COLUMN_MUSIC_TITLE);
            musicDownloadName = item->GetColumnText(COLUMN_MUSIC_DOWNLOAD_NAME);
            musicDescription = item->GetColumnText(COLUMN_MUSIC_DESCRIPTION);
            musicKeyword = item->GetColumnText(COLUMN_MUSIC_KEYWORD);
            musicBeatId = music->beatId;
            // A sample record's tempo is not a sort value; a music record's is.
            if (music->tempo > 0) tempo = music->tempo;
        }
    }
};

enum class Rule { FILE_NAME, ORDINAL, TEXT_EMPTIES_LAST, NUMERIC, NUMBER_EMPTIES_LAST };

struct SortKey {
    Rule rule = Rule::FILE_NAME;
    CString CSortItem::*text = nullptr;
    double CSortItem::*number = nullptr;
    bool descending = false;
};

int Ordinal(const CString& a, const CString& b)
{
    int c = a.str().compare(b.str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Numeric(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

int Compare(const SortKey& key, const CSortItem& a, const CSortItem& b)
{
    switch (key.rule) {
    case Rule::FILE_NAME:
        if (int c = Ordinal(a.fileName, b.fileName)) return c;
        return Numeric(static_cast<double>(a.start), static_cast<double>(b.start));
    case Rule::ORDINAL: return Ordinal(a.*key.text, b.*key.text);
    case Rule::TEXT_EMPTIES_LAST: {
        const CString& x = a.*key.text;
        const CString& y = b.*key.text;
        if (x.IsEmpty() || y.IsEmpty()) return x.IsEmpty() == y.IsEmpty() ? 0 : x.IsEmpty() ? 1 : -1;
        return Ordinal(x, y);
    }
    case Rule::NUMERIC: return Numeric(a.*key.number, b.*key.number);
    case Rule::NUMBER_EMPTIES_LAST: {
        const bool emptyA = a.*key.number <= 0;
        const bool emptyB = b.*key.number <= 0;
        if (emptyA || emptyB) return emptyA == emptyB ? 0 : emptyA ? 1 : -1;
        return Numeric(a.*key.number, b.*key.number);
    }
    }
    return 0;
}

SortKey KeyOf(int type)
{
    auto text = [](Rule rule, CString CSortItem::*member) { return SortKey{rule, member, nullptr, false}; };
    auto number = [](Rule rule, double CSortItem::*member) { return SortKey{rule, nullptr, member, false}; };
    const Rule T = Rule::TEXT_EMPTIES_LAST;
    const Rule N = Rule::NUMBER_EMPTIES_LAST;
    switch (type) {
    case COLUMN_FORMAT: return text(T, &CSortItem::format);
    case COLUMN_TIME: return number(Rule::NUMERIC, &CSortItem::duration);
    case COLUMN_SAMPLE_RATE: return number(Rule::NUMERIC, &CSortItem::sampleRate);
    case COLUMN_SAMPLE_BITS: return number(Rule::NUMERIC, &CSortItem::bits);
    case COLUMN_CHANNELS: return number(Rule::NUMERIC, &CSortItem::channels);
    case COLUMN_STEREO_MONO: return text(Rule::ORDINAL, &CSortItem::stereo);
    case COLUMN_TEMPO:
    case COLUMN_SAMPLE_TEMPO:
    case COLUMN_MUSIC_TEMPO: return number(N, &CSortItem::tempo);
    case COLUMN_KEY:
    case COLUMN_SAMPLE_KEY: return text(T, &CSortItem::key);
    case COLUMN_GENRE:
    case COLUMN_SAMPLE_GENRE:
    case COLUMN_MUSIC_GENRE: return text(T, &CSortItem::genre);
    case COLUMN_INSTRUMENTS:
    case COLUMN_SAMPLE_INSTRUMENT:
    case COLUMN_MUSIC_INSTRUMENT: return text(T, &CSortItem::instruments);
    case COLUMN_USER_MEMO: return text(T, &CSortItem::memo);
    case COLUMN_USER_TAG: return text(T, &CSortItem::tag);
    case COLUMN_SAMPLE_NAME: return text(T, &CSortItem::sampleName);
    case COLUMN_SAMPLE_DOWNLOAD_NAME: return text(T, &CSortItem::sampleDownloadName);
    case COLUMN_SAMPLE_TYPE: return text(T, &CSortItem::sampleType);
    case COLUMN_SAMPLE_KEY_PITCH: return number(Rule::NUMERIC, &CSortItem::keyPitchId);
    case COLUMN_SAMPLE_KEY_SIGN: return number(Rule::NUMERIC, &CSortItem::keySignId);
    case COLUMN_SAMPLE_BEAT: return number(N, &CSortItem::sampleBeatId);
    case COLUMN_SAMPLE_BAR: return number(N, &CSortItem::barCount);
    case COLUMN_FX_KEYWORD: return text(T, &CSortItem::fxKeyword);
    case COLUMN_FX_DOWNLOAD_NAME: return text(T, &CSortItem::fxDownloadName);
    case COLUMN_FX_DESCRIPTION: return text(T, &CSortItem::fxDescription);
    case COLUMN_MUSIC_SOURCE_ID: return text(T, &CSortItem::musicSourceId);
    case COLUMN_MUSIC_TITLE: return text(T, &CSortItem::musicTitle);
    case COLUMN_MUSIC_DOWNLOAD_NAME: return text(T, &CSortItem::musicDownloadName);
    case COLUMN_MUSIC_DESCRIPTION: return text(T, &CSortItem::musicDescription);
    case COLUMN_MUSIC_BEAT: return number(N, &CSortItem::musicBeatId);
    case COLUMN_MUSIC_KEYWORD: return text(T, &CSortItem::musicKeyword);
    default: return SortKey{};  // file name and waveform
    }
}

// Up to three keys: the visible sort column takes slot 1 and ends the walk;
// before it, visible columns with a sort rank fill their slot.
std::vector<SortKey> ChooseKeys(const CListColumns& columns)
{
    SortKey slots[3];
    bool filled[3] = {false, false, false};
    for (const ListColumnPtr& column : columns.columns) {
        if (!column->visible) continue;
        int slot = -1;
        int order = column->sortOrder;
        if (column->type == columns.sortColumn) {
            slot = 0;
            order = columns.sortOrder;
        } else if (column->sortRank >= 1 && column->sortRank <= 3) {
            slot = column->sortRank - 1;
        }
        if (slot < 0) continue;
        slots[slot] = KeyOf(column->type);
        slots[slot].descending = order != 0;
        filled[slot] = true;
        if (column->type == columns.sortColumn) break;
    }
    std::vector<SortKey> keys;
    for (int i = 0; i < 3; ++i)
        if (filled[i]) keys.push_back(slots[i]);
    return keys;
}

} // namespace

void SortListItems(const CListColumns& columns, ListItemVector& items)
{
    if (items.size() < 2) return;
    try {
        const std::vector<SortKey> keys = ChooseKeys(columns);
        std::vector<CSortItem> records;
        records.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) records.emplace_back(items[i], i);
        std::vector<const CSortItem*> order;
        order.reserve(records.size());
        for (const CSortItem& record : records) order.push_back(&record);

        std::stable_sort(order.begin(), order.end(), [&keys](const CSortItem* a, const CSortItem* b) {
            for (const SortKey& key : keys) {
                if (int c = Compare(key, *a, *b)) return key.descending ? c > 0 : c < 0;
            }
            if (int c = Ordinal(a->fileName, b->fileName)) return c < 0;
            return a->start < b->start;
        });

        ListItemVector sorted;
        sorted.reserve(order.size());
        for (const CSortItem* record : order) sorted.push_back(record->item);
        items.swap(sorted);
    } catch (const std::bad_alloc&) {
        // Out of memory: the list keeps its previous order.
    }
}
