/*
 * Reads the current settings format into CSettings. ReadSettingsElement maps each known section
 * element to its reader. Each reader fills only the fields whose values pass its checks, clamping
 * ranges and dropping unknown codes, so an absent or rejected value leaves its optional empty.
 */
#include "SettingsReader.h"

#include "DateTime.h"
#include "PlayerSettingsDialog.h"
#include "StorageCatch.h"
#include "Text.h"
#include "XmlAttributeDef.h"

#include <algorithm>

// Four categories, matching the loops over 4 and the array of four maps in ReadColumns; each gives
// its attribute prefix and the kind code of its column set.
const CColumnCategory COLUMN_CATEGORIES[4] = {
    {L"", L"General"}, {L"10", L"Sample"}, {L"20", L"FX"}, {L"21", L"Music"}};

int ClampColumnWidth(int width)
{
    // For example, a stored width of 5 becomes 12 and one of 40000 becomes 32767.
    return std::clamp(width, MIN_COLUMN_WIDTH, MAX_COLUMN_WIDTH);
}

int ClampAutoPlayInterval(int milliseconds)
{
    return std::clamp(milliseconds, static_cast<int>(CPlayerSettingsDialog::INTERVAL_MIN),
                      static_cast<int>(CPlayerSettingsDialog::INTERVAL_MAX));
}

std::optional<int> ReadIntAttribute(IXMLDOMElement* element, const wchar_t* name)
{
    try {
        int value = 0;
        zel::GetIntAttribute(element, name, value);
        return value;
    } catch (const zel::CException&) {
        return std::nullopt;
    }
}

std::optional<bool> ReadBoolAttribute(IXMLDOMElement* element, const wchar_t* name)
{
    try {
        bool value = false;
        zel::GetBoolAttribute(element, name, value);
        return value;
    } catch (const zel::CException&) {
        return std::nullopt;
    }
}

std::optional<std::set<CString>> ReadExtensionNames(IXMLDOMElement* section, const wchar_t* childName,
                                                    const wchar_t* attributeName)
{
    std::set<CString> names;
    for (const zel::XmlElementPtr& extension : zel::SelectElements(section, childName)) {
        if (!extension) continue;
        // Names are trimmed and lower-cased, so " .WAV " becomes ".wav". A name without the
        // leading dot, such as "wav", is dropped, and duplicates merge in the set.
        CString name = zel::LowerCase(zel::Trim(zel::GetAttributeDef(extension, attributeName, CString())));
        if (zel::StartsWith(name, L".")) names.insert(name);
    }
    // When no name is valid, the field stays unset rather than becoming an empty set.
    if (names.empty()) return std::nullopt;
    return names;
}

namespace {

// A group of strictly read attributes: the first unreadable one fails it.
int Strict(const std::optional<int>& value)
{
    if (!value) throw zel::CException(L"Failed to get attribute.");
    return *value;
}

bool Strict(const std::optional<bool>& value)
{
    if (!value) throw zel::CException(L"Failed to get attribute.");
    return *value;
}

// A layout's placement; nullopt when any attribute is unreadable.
std::optional<CLayoutPlacement> ReadPlacement(IXMLDOMElement* element, bool withMaximized)
{
    try {
        CLayoutPlacement placement;
        // Maximized is read only for the standard view. The first attribute that cannot be read
        // throws out of the whole placement, so a half-read placement is never returned.
        if (withMaximized) placement.maximized = Strict(ReadBoolAttribute(element, L"Maximized"));
        placement.left = Strict(ReadIntAttribute(element, L"Left"));
        placement.top = Strict(ReadIntAttribute(element, L"Top"));
        // Left 100 with Width 800 gives right 900.
        placement.right = placement.left + Strict(ReadIntAttribute(element, L"Width"));
        placement.bottom = placement.top + Strict(ReadIntAttribute(element, L"Height"));
        placement.treeWidth = Strict(ReadIntAttribute(element, L"SplitterPos"));
        placement.treeShown = Strict(ReadBoolAttribute(element, L"ShowFolderView"));
        return placement;
    } catch (const zel::CException&) {
        return std::nullopt;
    }
}

void ReadGeneral(IXMLDOMElement* general, CSettings& settings)
{
    // Every language text but "jp", including a missing one, gives 0; any nonzero StayOnTop counts
    // as true.
    settings.language = zel::GetAttributeDef(general, L"Language", L"en") == L"jp" ? 1 : 0;
    settings.stayOnTop = zel::GetIntAttributeDef(general, L"StayOnTop", 0) != 0;
}

void ReadPlayer(IXMLDOMElement* player, CSettings& settings)
{
    // Volume is kept in ten-thousandths: 2500 gives 0.25, 15000 clamps to 1.0 and a negative value
    // to 0. Flags are true when nonzero, so the -1 the writer uses reads as true.
    if (auto volume = ReadIntAttribute(player, L"Volume")) settings.volume = std::clamp(*volume / 10000.0, 0.0, 1.0);
    if (auto looping = ReadIntAttribute(player, L"Looping")) settings.looping = *looping != 0;
    if (auto autoPlay = ReadIntAttribute(player, L"AutoPlay")) settings.autoPlay = *autoPlay != 0;
    if (auto interval = ReadIntAttribute(player, L"AutoPlayInterval")) settings.autoPlayInterval = ClampAutoPlayInterval(*interval);
}

void ReadViewLayout(IXMLDOMElement* layout, CSettings& settings)
{
    CLayoutSettings values;
    // Any Type but "Slim" is the standard layout. layout is set even when the element has no
    // attributes, while an unreadable placement leaves only that placement unset.
    values.slim = zel::GetAttributeDef(layout, L"Type", L"Standard") == L"Slim";
    values.bookmarkBarHeight = zel::GetIntAttributeDef(layout, L"BookmarkBarHeight", 0);
    if (auto shown = ReadBoolAttribute(layout, L"ShowBookmarkBar")) settings.showBookmarkBar = *shown;
    if (zel::XmlElementPtr standard = zel::SelectSingleElement(layout, L"StandardView"))
        if (auto placement = ReadPlacement(standard, true)) settings.standardPlacement = placement;
    if (zel::XmlElementPtr slim = zel::SelectSingleElement(layout, L"SlimView"))
        if (auto placement = ReadPlacement(slim, false)) settings.slimPlacement = placement;
    settings.layout = values;
}

void ReadFolderView(IXMLDOMElement* folderView, CSettings& settings)
{
    CItemCountSettings count;
    count.show = zel::GetIntAttributeDef(folderView, L"ShowItemCount", 0) != 0;
    count.type = zel::GetIntAttributeDef(folderView, L"ItemCountType", 0);
    // An item count type other than 0 or 1 discards the whole count, show flag included. The
    // selected path is always set, and is empty when absent.
    if (count.type == 0 || count.type == 1) settings.itemCount = count;
    settings.selectedPath = zel::GetAttributeDef(folderView, L"SelectedPath", CString());
}

void ReadFileView(IXMLDOMElement* fileView, CSettings& settings)
{
    int drawType = zel::GetIntAttributeDef(fileView, L"WaveformDrawType", 0);
    // An absent draw type defaults to 0 and so is accepted; any value other than 0 and 1 leaves
    // the field unset.
    if (drawType == 0 || drawType == 1) settings.waveformDrawType = drawType;
    if (auto shown = ReadBoolAttribute(fileView, L"ShowTimeBar")) settings.showTimeBar = *shown;
}

void ReadColumns(IXMLDOMElement* columns, CSettings& settings)
{
    int sortKey = zel::GetIntAttributeDef(columns, L"SortKey", -1);
    int sortOrder = zel::GetIntAttributeDef(columns, L"SortOrder", 0);
    // The sort is kept only as a pair. An absent key defaults to -1, and an order other than 0 or
    // 1 rejects both values.
    if (sortKey >= 0 && sortKey < 37 && (sortOrder == 0 || sortOrder == 1)) settings.sort = CSortSettings{sortKey, sortOrder};

    std::map<int, CColumnEntry> entries[4];
    for (const zel::XmlElementPtr& column : zel::SelectElements(columns, L"Column")) {
        if (!column) continue;
        auto type = ReadIntAttribute(column, L"Type");
        auto width = ReadIntAttribute(column, L"Width");
        // A column needs a readable type and width, and a type from 0 to 36; otherwise it is
        // skipped for the widths and for every category.
        if (!type || !width || *type < 0 || *type >= 37) continue;
        settings.columnWidths.emplace_back(*type, ClampColumnWidth(*width));
        for (int i = 0; i < 4; ++i) {
            CString prefix = COLUMN_CATEGORIES[i].prefix;
            ReadColumnCategory(column, prefix + L"_Index", prefix + L"_Visible", prefix + L"_SortRank",
                               prefix + L"_SortOrder", *type, entries[i]);
        }
    }
    CColumnSets sets;
    for (int i = 0; i < 4; ++i) {
        CColumnSet set;
        // The maps iterate in index order, so indexes 0, 2 and 5 become positions 0, 1 and 2; the
        // stored index only sets the order.
        for (const auto& entry : entries[i]) set.push_back(entry.second);
        sets.Set(COLUMN_CATEGORIES[i].kindCode, set);
    }
    // columnSets is always set, with empty sets when the file lists no columns.
    settings.columnSets = sets;
}

void ReadExtensions(IXMLDOMElement* extensions, CSettings& settings)
{
    if (auto names = ReadExtensionNames(extensions, L"Extension", L"Name")) settings.extensions = names;
}

void ReadSearchHistory(IXMLDOMElement* history, CSettings& settings)
{
    std::map<CString, CString> entries;
    for (const zel::XmlElementPtr& item : zel::SelectElements(history, L"Item")) {
        if (!item) continue;
        CString time = zel::GetAttributeDef(item, L"DateTime", CString());
        CString word = zel::GetAttributeDef(item, L"Word", CString());
        // Both attributes are required and the time must be valid date-time text. For a repeated
        // word, emplace keeps the first item.
        if (!word.IsEmpty() && zel::IsValidDateTimeText(time)) entries.emplace(word, time);
    }
    settings.searchHistory = entries;
}

} // namespace

void ReadColumnCategory(IXMLDOMElement* column, const wchar_t* indexName, const wchar_t* visibleName,
                        const wchar_t* sortRankName, const wchar_t* sortOrderName, int type,
                        std::map<int, CColumnEntry>& entries)
{
    auto index = ReadIntAttribute(column, indexName);
    auto visible = ReadIntAttribute(column, visibleName);
    auto sortRank = ReadIntAttribute(column, sortRankName);
    auto sortOrder = ReadIntAttribute(column, sortOrderName);
    // Without all four attributes, the column is left out of this category's set.
    if (!index || !visible || !sortRank || !sortOrder) return;
    // A sort rank outside 0..3 becomes 0 and any order but 1 becomes 0. A later column with the
    // same index replaces the earlier entry.
    int rank = *sortRank >= 0 && *sortRank <= 3 ? *sortRank : 0;
    int order = *sortOrder == 1 ? 1 : 0;
    entries[*index] = CColumnEntry{type, *visible != 0, rank, order};
}

bool ReadSettingsElement(IXMLDOMElement* root, CSettings& settings, zel::CError& errors)
{
    // The table's order is the order in which sections are read.
    static const CSettingsSection sections[] = {
        {L"General", ReadGeneral},       {L"Player", ReadPlayer},     {L"ViewLayout", ReadViewLayout},
        {L"FolderView", ReadFolderView}, {L"FileView", ReadFileView}, {L"Columns", ReadColumns},
        {L"Extensions", ReadExtensions}, {L"SearchHistory", ReadSearchHistory}};
    return ReadSettingsSections(root, sections, settings, L"An error occurred while loading the settings file.", errors);
}

bool ReadSettingsSections(IXMLDOMElement* root, const CSettingsSection* sections, size_t count, CSettings& settings,
                          const wchar_t* context, zel::CError& errors)
{
    // A missing section element is skipped and its fields stay unset. An exception from any
    // section reader ends the loop inside RunStorageStep, so later sections are not read and the
    // result is false.
    return RunStorageStep(errors, context, [&] {
        for (size_t i = 0; i < count; ++i)
            if (zel::XmlElementPtr element = zel::SelectSingleElement(root, sections[i].name))
                sections[i].read(element, settings);
    });
}
