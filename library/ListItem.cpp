/*
 * Derives each column's text from the item's own fields, falling back to its catalogue records and
 * picking English or Japanese texts by the text table's language. The search text is cached
 * together with the public fields and text-table state it was built from, and the setters of
 * private fields drop it. Two process-wide atomic counters number the items and count creations
 * and path changes.
 */
#include "ListItem.h"

#include "DecimalText.h"
#include "ItemSearchText.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"

#include <atomic>
#include <cwchar>

namespace {

// Items are also built on the scan's worker thread.
std::atomic<int> nextSerial{0};
// Relaxed order suffices because callers only compare the count with an earlier reading.
std::atomic<unsigned> changes{0};

bool IsJapanese() { return texts.language == CTextTable::LANGUAGE_JAPANESE; }

const CString& ByLanguage(const CString& english, const CString& japanese)
{
    return IsJapanese() ? japanese : english;
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Zero or negative ids and counts show as an empty cell.
CString PositiveNumber(int value) { return value > 0 ? Number(value) : CString(); }

CString TimeText(double duration, int sampleRate)
{
    // Both zero shows an empty cell; a zero duration with a known rate still shows 0:00.
    if (duration == 0 && sampleRate == 0) return CString();
    // Rounds to the nearest second: 125.6 becomes 126, shown as 2:06.
    int seconds = static_cast<int>(duration + 0.5);
    CString text;
    text.Format(L"%0d:%02d", seconds / 60, seconds % 60);
    return text;
}

CString TempoText(const CListItem& item)
{
    if (item.tempo > 0) {
        CString text;
        text.Format(L"%.2f", item.tempo);
        // Two decimals, then trailing zeros trimmed: 120.00 gives 120, 120.50 gives 120.5, and
        // 120.25 stays.
        if (text.GetLength() >= 3 && text.Right(3) == L".00")
            text = text.Left(text.GetLength() - 3);
        else if (text.Right(1) == L"0")
            text = text.Left(text.GetLength() - 1);
        return text;
    }
    CString text;
    if (auto sample = item.GetSampleParams(); sample && sample->tempo > 0) text = Number(sample->tempo);
    // Without a user tempo, a positive music tempo overrides a positive sample tempo.
    if (auto music = item.GetMusicParams(); music && music->tempo > 0) text = Number(music->tempo);
    return text;
}

// The user's value; when empty, the sample record's and then the music
// record's value (the music record wins even when its value is empty).
CString UserOrCatalogue(const CListItem& item, const CString& own, CString CListItem::CSampleParams::*sampleField,
                        CString CListItem::CMusicParams::*musicField)
{
    if (!own.IsEmpty()) return own;
    CString text;
    if (auto sample = item.GetSampleParams()) text = (*sample).*sampleField;
    if (auto music = item.GetMusicParams()) text = (*music).*musicField;
    return text;
}

} // namespace

// fetch_add returns the old value, so the first item made gets serial 0.
CListItem::CListItem() : serial(nextSerial.fetch_add(1))
{
    changes.fetch_add(1, std::memory_order_relaxed);
}

void CListItem::SetPath(CString path)
{
    const int length = path.GetLength();
    if (length > 0 && path[length - 1] == L'\\') path.Delete(length - 1);
    path_ = std::move(path);
    pathKey_ = MakePathKey(path_);
    ForgetSearchText();
    changes.fetch_add(1, std::memory_order_relaxed);
}

unsigned CListItem::Changes()
{
    return changes.load(std::memory_order_relaxed);
}

void CListItem::CopyUserFields(const CListItem& source)
{
    // Does not touch Changes, since no path changes and no item is made.
    tempo = source.tempo;
    key = source.key;
    genre_ = source.genre_;
    instrument_ = source.instrument_;
    memo_ = source.memo_;
    tag_ = source.tag_;
    ForgetSearchText();
}

CString CListItem::GetColumnText(int column) const
{
    using Sample = CSampleParams;
    using Music = CMusicParams;
    const auto sample = sampleParams_;
    const auto fx = fxParams_;
    const auto music = musicParams_;
    switch (column) {
    case COLUMN_FILE_NAME: return zel::ExtractFileName(path_);
    case COLUMN_FORMAT: return zel::LowerCase(zel::ExtractFileExt(path_));
    case COLUMN_TIME: return TimeText(duration, sampleRate);
    case COLUMN_SAMPLE_RATE: return Number(sampleRate);
    case COLUMN_SAMPLE_BITS: return Number(bits);
    case COLUMN_CHANNELS: return Number(channels);
    case COLUMN_STEREO_MONO: return stereoText_;
    case COLUMN_TEMPO:
    case COLUMN_SAMPLE_TEMPO:
    // All three tempo columns show the same text, with the user's tempo first.
    case COLUMN_MUSIC_TEMPO: return TempoText(*this);
    case COLUMN_KEY:
    // A user key wins; when it is empty and a sample record exists, the record's key text is shown
    // instead.
    case COLUMN_SAMPLE_KEY: return !key.IsEmpty() || !sample ? key : sample->keyText;
    case COLUMN_GENRE:
    case COLUMN_SAMPLE_GENRE:
    case COLUMN_MUSIC_GENRE: return UserOrCatalogue(*this, genre_, &Sample::genre, &Music::genre);
    case COLUMN_INSTRUMENTS:
    case COLUMN_SAMPLE_INSTRUMENT:
    case COLUMN_MUSIC_INSTRUMENT: return UserOrCatalogue(*this, instrument_, &Sample::instrument, &Music::instrument);
    case COLUMN_USER_MEMO: return memo_;
    case COLUMN_USER_TAG: return tag_;
    case COLUMN_SAMPLE_NAME: return sample ? sample->sampleName : CString();
    case COLUMN_SAMPLE_DOWNLOAD_NAME: return sample ? sample->downloadName : CString();
    case COLUMN_SAMPLE_TYPE: return sample ? GetSampleTypeText(sample->sampleType) : CString();
    case COLUMN_SAMPLE_KEY_PITCH: return sample ? Number(sample->keyPitchId) : CString();
    case COLUMN_SAMPLE_KEY_SIGN: return sample ? Number(sample->keySignId) : CString();
    case COLUMN_SAMPLE_BEAT: return sample ? PositiveNumber(sample->beatId) : CString();
    case COLUMN_SAMPLE_BAR: return sample ? PositiveNumber(sample->barCount) : CString();
    case COLUMN_FX_KEYWORD: return fx ? ByLanguage(fx->keywordEn, fx->keywordJp) : CString();
    case COLUMN_FX_DOWNLOAD_NAME: return fx ? ByLanguage(fx->downloadNameEn, fx->downloadNameJp) : CString();
    case COLUMN_FX_DESCRIPTION: return fx ? ByLanguage(fx->descriptionEn, fx->descriptionJp) : CString();
    case COLUMN_MUSIC_SOURCE_ID: return music ? music->sourceSoundId : CString();
    case COLUMN_MUSIC_TITLE: return music ? ByLanguage(music->titleEn, music->titleJp) : CString();
    case COLUMN_MUSIC_DOWNLOAD_NAME: return music ? ByLanguage(music->downloadNameEn, music->downloadNameJp) : CString();
    case COLUMN_MUSIC_DESCRIPTION: return music ? ByLanguage(music->descriptionEn, music->descriptionJp) : CString();
    case COLUMN_MUSIC_BEAT: return music ? PositiveNumber(music->beatId) : CString();
    case COLUMN_MUSIC_KEYWORD: return music ? music->keyword : CString();
    default: return CString();
    }
}

void CListItem::SetColumnText(const CString& text, int column)
{
    switch (column) {
    case COLUMN_TEMPO:
    case COLUMN_SAMPLE_TEMPO:
    case COLUMN_MUSIC_TEMPO:
        // An empty cell clears the tempo; text that ParseDecimal rejects leaves the previous tempo
        // unchanged.
        if (text.IsEmpty()) {
            tempo = 0;
        } else {
            double value = 0;
            if (ParseDecimal(text, value)) tempo = value;
        }
        break;
    case COLUMN_KEY:
    case COLUMN_SAMPLE_KEY: key = text; break;
    case COLUMN_GENRE:
    case COLUMN_SAMPLE_GENRE:
    case COLUMN_MUSIC_GENRE: genre_ = text; break;
    case COLUMN_INSTRUMENTS:
    case COLUMN_SAMPLE_INSTRUMENT:
    case COLUMN_MUSIC_INSTRUMENT: instrument_ = text; break;
    case COLUMN_USER_MEMO: memo_ = text; break;
    case COLUMN_USER_TAG: tag_ = text; break;
    default: break;
    }
    // Dropped even for columns that store nothing.
    ForgetSearchText();
}

const CString& CListItem::GetSearchText() const
{
    if (const CString* kept = FindSearchText()) return *kept;
    // Records tempo, key, language and load count alongside the text so that FindSearchText can
    // tell when it is stale.
    searchText_.reset(new CSearchText{MakeItemSearchText(*this), tempo, key, texts.language, texts.loads});
    return searchText_->text;
}

const CString* CListItem::FindSearchText() const
{
    const CSearchText* kept = searchText_.get();
    // Private fields need no comparison here because their setters already reset the cache; only
    // the public fields and the text table can change behind its back.
    if (!kept || kept->tempo != tempo || kept->key != key || kept->language != texts.language ||
        kept->textsLoads != texts.loads)
        return nullptr;
    return &kept->text;
}

bool IsEditableColumn(int column)
{
    switch (column) {
    case COLUMN_FILE_NAME:
    case COLUMN_TEMPO:
    case COLUMN_KEY:
    case COLUMN_GENRE:
    case COLUMN_INSTRUMENTS:
    case COLUMN_USER_MEMO:
    case COLUMN_USER_TAG:
    case COLUMN_SAMPLE_KEY:
    case COLUMN_SAMPLE_TEMPO:
    case COLUMN_SAMPLE_GENRE:
    case COLUMN_SAMPLE_INSTRUMENT:
    case COLUMN_MUSIC_TEMPO:
    case COLUMN_MUSIC_GENRE:
    case COLUMN_MUSIC_INSTRUMENT: return true;
    default: return false;
    }
}

CString GetSampleTypeText(const CString& code)
{
    static const wchar_t LETTERS[] = L"MELPSOAX";  // ids 0..7 of category 16
    if (code.GetLength() != 1) return CString();
    const wchar_t* found = std::wcschr(LETTERS, code[0]);
    // wcschr also finds the terminating null, so a null code character must be rejected
    // separately.
    if (!found || code[0] == L'\0') return CString();
    // The letter's position in LETTERS is the text id: the third letter gives id 2.
    return texts[16][static_cast<int>(found - LETTERS)];
}

CString MakePathKey(const CString& path)
{
    // Lower-cased so that paths differing only in case share one key; the trailing backslash is
    // dropped so that a folder path matches with and without it.
    CString key = zel::LowerCase(path);
    if (!key.IsEmpty() && key[key.GetLength() - 1] == L'\\') key.Delete(key.GetLength() - 1);
    return key;
}
