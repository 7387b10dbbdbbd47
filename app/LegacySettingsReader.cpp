/*
 * Reads the settings file of older versions into CSettings, one section reader per element name.
 * Each reader wraps its groups in Group, and each group reads its attributes through the Strict
 * helpers. The first missing or unreadable attribute throws CGroupFailed, which Group swallows, so
 * a group either assigns all its values or leaves settings as they were. Columns are taken one
 * element at a time instead, and fold into the general column set, the width list and the sort.
 */
#include "LegacySettingsReader.h"

#include "ColumnType.h"
#include "SettingsReader.h"
#include "Text.h"
#include "XmlAttributeDef.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Every group reads all its attributes before anything of it is kept; the
// first unreadable attribute ends the group.
class CGroupFailed {};

// Gives the value, or throws CGroupFailed, which ends the enclosing group.
int StrictInt(IXMLDOMElement* element, const wchar_t* name)
{
    if (auto value = ReadIntAttribute(element, name)) return *value;
    throw CGroupFailed();
}

bool StrictBool(IXMLDOMElement* element, const wchar_t* name)
{
    if (auto value = ReadBoolAttribute(element, name)) return *value;
    throw CGroupFailed();
}

// Turns the library's exception into CGroupFailed, so that only Group catches it and the next
// group still runs.
CString StrictText(IXMLDOMElement* element, const wchar_t* name)
{
    try {
        CString value;
        zel::GetAttribute(element, name, value);
        return value;
    } catch (const zel::CException&) {
        throw CGroupFailed();
    }
}

// A 32-bit floating-point number making up the whole text; NaN and the
// infinities are refused, as is a value beyond the type's range.
float StrictNumber(IXMLDOMElement* element, const wchar_t* name)
{
    // Examples: "0.5" gives 0.5; with "0.5x" end stops at 'x', and with "" end equals begin, so
    // both are refused.
    CString text = StrictText(element, name);
    const wchar_t* begin = text.GetString();
    wchar_t* end = nullptr;
    double number = std::wcstod(begin, &end);
    float value = static_cast<float>(number);
    if (end == begin || *end != L'\0' || !std::isfinite(value)) throw CGroupFailed();
    return value;
}

// Runs one group. Only CGroupFailed is swallowed; any other exception leaves the reader.
template <class Body>
void Group(Body&& body)
{
    try {
        body();
    } catch (const CGroupFailed&) {
    }
}

void ReadGlobals(IXMLDOMElement* globals, CSettings& settings)
{
    // "1.5" becomes 1.0 and "-0.2" becomes 0.0.
    Group([&] { settings.volume = std::clamp(static_cast<double>(StrictNumber(globals, L"volume")), 0.0, 1.0); });
    Group([&] { settings.looping = StrictBool(globals, L"loop"); });
    // The match ignores case: "JP" gives 1, and any other text, such as "en", gives 0.
    Group([&] { settings.language = zel::LowerCase(StrictText(globals, L"language")) == L"jp" ? 1 : 0; });
    Group([&] { settings.waveformDrawType = StrictBool(globals, L"stereo_wave_form") ? 1 : 0; });
    Group([&] { settings.showBookmarkBar = StrictBool(globals, L"show_bookmark_bar"); });
}

void ReadWindow(IXMLDOMElement* window, CSettings& settings)
{
    // The five values go into a local first, so a placement that is read only in part never
    // reaches settings. Width and height become edges: left 100 and width 800 give right 900.
    Group([&] {
        CWindowPlacementSettings placement;
        placement.left = StrictInt(window, L"left");
        placement.top = StrictInt(window, L"top");
        placement.right = placement.left + StrictInt(window, L"width");
        placement.bottom = placement.top + StrictInt(window, L"height");
        placement.maximized = StrictBool(window, L"maximized");
        settings.window = placement;
    });
}

void ReadTreeView(IXMLDOMElement* treeView, CSettings& settings)
{
    // width is the only strict attribute; the other three are read with the defaults given here.
    // Settings change only after every read is done.
    Group([&] {
        int width = StrictInt(treeView, L"width");
        CString selected = zel::GetAttributeDef(treeView, L"selected", CString());
        CItemCountSettings count;
        count.show = zel::GetIntAttributeDef(treeView, L"show_sound_num", 0) != 0;
        count.type = zel::GetIntAttributeDef(treeView, L"sound_num_type", 0);
        settings.treeWidth = width;
        settings.itemCount = count;
        settings.selectedPath = selected;
    });
}

void ReadListView(IXMLDOMElement* listView, CSettings& settings)
{
    Group([&] { settings.showTimeBar = StrictBool(listView, L"show_time_bar"); });
}

void ReadAutoPlay(IXMLDOMElement* autoPlay, CSettings& settings)
{
    Group([&] {
        bool enabled = StrictBool(autoPlay, L"enabled");
        int interval = StrictInt(autoPlay, L"interval");
        settings.autoPlay = enabled;
        settings.autoPlayInterval = ClampAutoPlayInterval(interval);
    });
}

void ReadExtensions(IXMLDOMElement* extensions, CSettings& settings)
{
    if (auto names = ReadExtensionNames(extensions, L"extension", L"name")) settings.extensions = names;
}

// The attributes of one column element, in the older form.
struct CLegacyColumn {
    int type, width, sortPriority;
    bool visible, sortAscending, sortKey, sortKeyAscending;
};

// Older versions had one column set; the file's order of columns is not used.
void ReadColumns(IXMLDOMElement* columns, CSettings& settings)
{
    CColumnSets sets;
    // Starts from the general (empty-named) set of a default CColumnSets and changes its entries
    // in place.
    CColumnSet general = sets.Get(L"");
    // Each sort rank from 1 to 3 goes to at most one column.
    std::set<int> ranksGiven;
    std::set<int> typesSeen;
    bool anyRead = false;
    for (const zel::XmlElementPtr& element : zel::SelectElements(columns, L"column")) {
        if (!element) continue;
        CLegacyColumn column{};
        try {
            column.type = StrictInt(element, L"type");
            column.width = StrictInt(element, L"width");
            column.visible = StrictBool(element, L"visible");
            column.sortPriority = StrictInt(element, L"sort_priority");
            column.sortAscending = StrictBool(element, L"sort_ascending");
            column.sortKey = StrictBool(element, L"tmp_sort_key");
            column.sortKeyAscending = StrictBool(element, L"tmp_sort_asc");
        } catch (const CGroupFailed&) {
            // A column with an unreadable attribute is skipped whole; the other columns are still
            // read.
            continue;
        }
        anyRead = true;
        int type = ConvertLegacyColumnType(column.type);
        typesSeen.insert(type);
        // Priority 0 gives rank 0, 7 gives 3 and -4 gives 1. When two columns both give rank 2,
        // the later one gets 0.
        int rank = column.sortPriority == 0 ? 0 : std::clamp(column.sortPriority, 1, 3);
        if (rank != 0 && !ranksGiven.insert(rank).second) rank = 0;
        // An unknown type still counts as seen but adds no width and no sort.
        if (type != COLUMN_NONE) {
            settings.columnWidths.emplace_back(type, ClampColumnWidth(column.width));
            // When several columns carry the key, the last one wins. Ascending is stored as 0.
            if (column.sortKey) settings.sort = CSortSettings{type, column.sortKeyAscending ? 0 : 1};
        }
        auto entry = std::find_if(general.begin(), general.end(), [&](const CColumnEntry& e) { return e.type == type; });
        if (entry != general.end()) {
            entry->visible = column.visible;
            entry->sortRank = rank;
            entry->sortOrder = column.sortAscending ? 0 : 1;
        }
    }
    // Hides the general entries that no read column named. When nothing was read, the defaults
    // stay as they are.
    if (anyRead)
        for (CColumnEntry& entry : general)
            if (!typesSeen.count(entry.type)) entry.visible = false;
    sets.Set(L"", general);
    settings.columnSets = sets;
}

} // namespace

// Indexes the table: 0 gives COLUMN_FILE_NAME and 13 gives COLUMN_FORMAT, while -1 or 14 give
// COLUMN_NONE.
int ConvertLegacyColumnType(int oldType)
{
    static const int types[] = {COLUMN_FILE_NAME,   COLUMN_TEMPO,       COLUMN_KEY,        COLUMN_INSTRUMENTS,
                                COLUMN_GENRE,       COLUMN_STEREO_MONO, COLUMN_TIME,       COLUMN_SAMPLE_RATE,
                                COLUMN_SAMPLE_BITS, COLUMN_CHANNELS,    COLUMN_USER_MEMO,  COLUMN_USER_TAG,
                                COLUMN_WAVES,       COLUMN_FORMAT};
    if (oldType < 0 || oldType >= static_cast<int>(std::size(types))) return COLUMN_NONE;
    return types[oldType];
}

bool ReadLegacySettingsElement(IXMLDOMElement* root, CSettings& settings, zel::CError& errors)
{
    // Pairs each section's element name with its reader.
    static const CSettingsSection sections[] = {
        {L"globals", ReadGlobals},   {L"window", ReadWindow},       {L"treeview", ReadTreeView},
        {L"listview", ReadListView}, {L"auto_play", ReadAutoPlay},  {L"extensions", ReadExtensions},
        {L"columns", ReadColumns}};
    return ReadSettingsSections(root, sections, settings, L"Error while loading settings.", errors);
}
