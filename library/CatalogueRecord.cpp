/*
 * Moves the store's catalogue fields between a database record and a list item's sample,
 * sound-effect and music records. Each Pair template lists the field pairs of one group once, and
 * the callback given to it sets the direction: MakeParams reads optional record fields into a new
 * group record, CopyParams writes a group record back into the database record. A field added to a
 * group thus needs one pair line to be both read and written.
 */
#include "CatalogueRecord.h"

namespace {

// Record and Params are deduced, so the same list serves a const record with mutable params and
// the reverse.
template <class Record, class Params, class Pair>
void PairSample(Record& r, Params& p, Pair&& pair)
{
    pair(r.sampleSampleMe, p.sampleName), pair(r.sampleDlMe, p.downloadName), pair(r.sampleSampleType, p.sampleType);
    pair(r.sampleKeyPitchId, p.keyPitchId), pair(r.sampleKeySignId, p.keySignId), pair(r.sampleKey, p.keyText);
    pair(r.sampleTempo, p.tempo), pair(r.sampleBeatId, p.beatId), pair(r.sampleBar, p.barCount);
    pair(r.sampleGenre, p.genre), pair(r.sampleInst, p.instrument);
}

template <class Record, class Params, class Pair>
void PairFX(Record& r, Params& p, Pair&& pair)
{
    pair(r.fxKeywordE, p.keywordEn), pair(r.fxKeywordJ, p.keywordJp), pair(r.fxDlMeE, p.downloadNameEn);
    pair(r.fxDlMeJ, p.downloadNameJp), pair(r.fxDesE, p.descriptionEn), pair(r.fxDesJ, p.descriptionJp);
}

template <class Record, class Params, class Pair>
void PairMusic(Record& r, Params& p, Pair&& pair)
{
    pair(r.musicSndIdFrom, p.sourceSoundId), pair(r.musicMusicMeE, p.titleEn), pair(r.musicMusicMeJ, p.titleJp);
    pair(r.musicDlMeE, p.downloadNameEn), pair(r.musicDlMeJ, p.downloadNameJp), pair(r.musicDesE, p.descriptionEn);
    pair(r.musicDesJ, p.descriptionJp), pair(r.musicTempo, p.tempo), pair(r.musicBeatId, p.beatId);
    pair(r.musicKeywordJ, p.keyword), pair(r.musicGenre, p.genre), pair(r.musicInst, p.instrument);
}

// A new record of the group from the present fields; empty when none is
// present. Filled on the stack first: most sounds have no catalogue data, and
// every row read at start passes here three times.
template <class Params, class PairGroup>
std::shared_ptr<Params> MakeParams(const CDataBase::CCatalogueRecord& record, PairGroup pairGroup)
{
    Params fields;
    bool any = false;
    // Absent fields are skipped. Example: when only sampleTempo is present, the sample record
    // holds that tempo and default values elsewhere.
    pairGroup(record, fields, [&](const auto& field, auto& target) {
        if (!field) return;
        target = *field;
        any = true;
    });
    // No present field gives an empty pointer, so the item ends up without a record of that kind.
    return any ? std::make_shared<Params>(std::move(fields)) : nullptr;
}

template <class Params, class PairGroup>
void CopyParams(const std::shared_ptr<Params>& params, CDataBase::CCatalogueRecord& record, PairGroup pairGroup)
{
    // An absent group leaves the record's fields of that group as they were.
    if (!params) return;
    // Every field of the group is assigned, so each becomes present, even one holding a default
    // value.
    pairGroup(record, *params, [](auto& field, const auto& source) { field = source; });
}

} // namespace

void ApplySoundRecord(const CDataBase::CCatalogueRecord& record, CListItem& item)
{
    // Each setter replaces the item's record of that kind, and an empty pointer clears it.
    item.SetSampleParams(MakeParams<CListItem::CSampleParams>(record, [](auto& r, auto& p, auto&& f) { PairSample(r, p, f); }));
    item.SetFXParams(MakeParams<CListItem::CFXParams>(record, [](auto& r, auto& p, auto&& f) { PairFX(r, p, f); }));
    item.SetMusicParams(MakeParams<CListItem::CMusicParams>(record, [](auto& r, auto& p, auto&& f) { PairMusic(r, p, f); }));
}

void CatalogueFromItem(const CListItem& item, CDataBase::CCatalogueRecord& record)
{
    // A function template cannot be passed as a value, so each generic lambda forwards to the Pair
    // template and deduction happens at the call.
    CopyParams(item.GetSampleParams(), record, [](auto& r, auto& p, auto&& f) { PairSample(r, p, f); });
    CopyParams(item.GetFXParams(), record, [](auto& r, auto& p, auto&& f) { PairFX(r, p, f); });
    CopyParams(item.GetMusicParams(), record, [](auto& r, auto& p, auto&& f) { PairMusic(r, p, f); });
}
