// CListItem: one sound file (or a folder entry of the trash can) as the list
// shows it, with the file's properties, the user's values and the store's
// catalogue records.
#pragma once

#include "CString.h"
#include "ColumnType.h"

#include <cstdint>
#include <memory>
#include <vector>

class CListItem {
public:
    struct CSampleParams {
        CString sampleName;
        CString downloadName;
        CString sampleType;  // one letter, see GetSampleTypeText
        int keyPitchId = 0;
        int keySignId = 0;
        CString keyText;
        int tempo = 0;
        int beatId = 0;
        int barCount = 0;
        CString genre;
        CString instrument;
    };

    struct CFXParams {
        CString keywordEn;
        CString keywordJp;
        CString downloadNameEn;
        CString downloadNameJp;
        CString descriptionEn;
        CString descriptionJp;
    };

    struct CMusicParams {
        CString sourceSoundId;
        CString titleEn;
        CString titleJp;
        CString downloadNameEn;
        CString downloadNameJp;
        CString descriptionEn;
        CString descriptionJp;
        int tempo = 0;
        int beatId = 0;
        CString keyword;
        CString genre;
        CString instrument;
    };

    // Takes the next serial of the process-wide counter (thread-safe).
    CListItem();

    const CString& GetPath() const { return path_; }
    // Stores the path without one trailing backslash and sets the path key.
    void SetPath(CString path);
    // Counts the items made and the SetPath calls of all items: while it
    // stays, every path is as it was and no item is new, so that what was
    // taken from items (a play list, a sort's order) still holds for them.
    static unsigned Changes();
    const CString& GetPathKey() const { return pathKey_; }
    CString GetLastUpdate() const { return lastUpdate_; }
    void SetLastUpdate(const CString& text) { lastUpdate_ = text; }
    CString GetSoundId() const { return soundId_; }
    void SetSoundId(const CString& text) { soundId_ = text; }
    CString GetStereoText() const { return stereoText_; }
    void SetStereoText(const CString& text) { stereoText_ = text; }
    CString GetGenre() const { return genre_; }
    void SetGenre(const CString& text)
    {
        genre_ = text;
        ForgetSearchText();
    }
    CString GetInstrument() const { return instrument_; }
    void SetInstrument(const CString& text)
    {
        instrument_ = text;
        ForgetSearchText();
    }
    CString GetMemo() const { return memo_; }
    void SetMemo(const CString& text)
    {
        memo_ = text;
        ForgetSearchText();
    }
    CString GetTag() const { return tag_; }
    void SetTag(const CString& text)
    {
        tag_ = text;
        ForgetSearchText();
    }
    // Catalogue records; empty when the item has none of that kind.
    std::shared_ptr<CSampleParams> GetSampleParams() const { return sampleParams_; }
    void SetSampleParams(std::shared_ptr<CSampleParams> params)
    {
        sampleParams_ = std::move(params);
        ForgetSearchText();
    }
    std::shared_ptr<CFXParams> GetFXParams() const { return fxParams_; }
    void SetFXParams(std::shared_ptr<CFXParams> params)
    {
        fxParams_ = std::move(params);
        ForgetSearchText();
    }
    std::shared_ptr<CMusicParams> GetMusicParams() const { return musicParams_; }
    void SetMusicParams(std::shared_ptr<CMusicParams> params)
    {
        musicParams_ = std::move(params);
        ForgetSearchText();
    }

    // Tempo, key, genre, instrument, memo and tag: the user's own values.
    void CopyUserFields(const CListItem& source);

    // The text of the item in a column; empty outside 0..36 and for the waveform.
    CString GetColumnText(int column) const;
    // Stores an edited (already trimmed) cell text into the column's user field.
    void SetColumnText(const CString& text, int column);

    // The lower-case text a search looks into (MakeItemSearchText), built on
    // first use and kept until the texts it was built from change. Catalogue
    // records count as changed when they are replaced, not when edited in place.
    const CString& GetSearchText() const;
    // The kept search text while it is current, else null; builds nothing,
    // so several threads may ask at once.
    const CString* FindSearchText() const;

    const int serial;
    int64_t databaseId = 0;
    bool isFolder = false;
    int64_t fileSize = 0;
    // Last-write time as a Windows file time.
    int64_t fileDate = 0;
    double duration = 0;
    int sampleRate = 0;
    int bits = 0;
    int channels = 0;
    // Beats per minute; 0 or less means none.
    double tempo = 0;
    CString key;
    bool selected = false;

private:
    // The kept search text with what it was built from besides the private
    // fields, whose setters drop it: the public tempo and key, and the text
    // table's language and load.
    struct CSearchText {
        CString text;
        double tempo;
        CString key;
        int language;
        unsigned textsLoads;
    };

    void ForgetSearchText() { searchText_.reset(); }

    CString path_;
    CString pathKey_;
    CString lastUpdate_;
    CString soundId_;
    CString stereoText_;
    CString genre_;
    CString instrument_;
    CString memo_;
    CString tag_;
    std::shared_ptr<CSampleParams> sampleParams_;
    std::shared_ptr<CFXParams> fxParams_;
    std::shared_ptr<CMusicParams> musicParams_;
    // Made on the user-interface thread only, like every search.
    mutable std::unique_ptr<CSearchText> searchText_;
};

using ListItemPtr = std::shared_ptr<CListItem>;
using ListItemVector = std::vector<ListItemPtr>;

bool IsEditableColumn(int column);
// The user-interface text of a one-letter sample type code, or empty.
CString GetSampleTypeText(const CString& code);
// Lower case, without one trailing backslash: the key of files and folder nodes.
CString MakePathKey(const CString& path);
