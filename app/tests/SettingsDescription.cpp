/*
 * Renders settings as one line of text so a test can compare everything a reader produced with a
 * single string. The two Number overloads format doubles with %g and ints with %d. CLine collects
 * "name=value" pairs joined by single blanks, and its template Add drops any optional that holds
 * no value, so only present values appear. Describe(CSettings) visits the fields in a fixed order,
 * each with its own formatter, so equal settings always give equal text. Describe(CColumnSet)
 * joins one "type:visible/rank/order" token per entry.
 */
#include "SettingsDescription.h"

namespace {

// %g gives the shortest form with six significant digits: 0.75 prints "0.75", 1.0 prints "1" and
// 0.5015 prints "0.5015", which keeps the expectations short.
CString Number(double value)
{
    CString text;
    text.Format(L"%g", value);
    return text;
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Gives "maximized:left,top,right,bottom/treeWidth/treeShown". For example {true, -8, 10, 1012,
// 710, 220, true} becomes "1:-8,10,1012,710/220/1".
CString Placement(const CLayoutPlacement& p)
{
    return Number(p.maximized ? 1 : 0) + L":" + Number(p.left) + L"," + Number(p.top) + L"," + Number(p.right) + L"," +
           Number(p.bottom) + L"/" + Number(p.treeWidth) + L"/" + Number(p.treeShown ? 1 : 0);
}

class CLine {
public:
    // An empty optional adds nothing at all, so "name=" never appears for a value the reader left
    // unset. A present value goes through format first.
    template <class T, class F>
    void Add(const wchar_t* name, const std::optional<T>& value, F format)
    {
        if (value) Add(name, format(*value));
    }
    // The blank goes only before the second and later pairs, so the text has no leading or
    // trailing blank and stays empty when nothing was present.
    void Add(const wchar_t* name, const CString& value)
    {
        if (!text.IsEmpty()) text += L" ";
        text += CString(name) + L"=" + value;
    }
    CString text;
};

} // namespace

CString Describe(const CColumnSet& set)
{
    CString text;
    for (const CColumnEntry& entry : set) {
        if (!text.IsEmpty()) text += L" ";
        // Each entry becomes, for example, "2:1/0/1": type 2, visible, sort rank 0, sort order 1.
        text += Number(entry.type) + L":" + Number(entry.visible ? 1 : 0) + L"/" + Number(entry.sortRank) + L"/" +
                Number(entry.sortOrder);
    }
    return text;
}

CString Describe(const CSettings& s)
{
    auto flag = [](bool value) { return Number(value ? 1 : 0); };
    // The generic lambda passes its argument straight to Number, so int fields print with %d and
    // the volume prints with %g.
    auto number = [](auto value) { return Number(value); };
    CLine line;
    line.Add(L"language", s.language, number);
    line.Add(L"stayOnTop", s.stayOnTop, flag);
    line.Add(L"volume", s.volume, number);
    line.Add(L"looping", s.looping, flag);
    line.Add(L"autoPlay", s.autoPlay, flag);
    line.Add(L"interval", s.autoPlayInterval, number);
    // Prints, for example, "slim/80" or "standard/0".
    line.Add(L"layout", s.layout, [](const CLayoutSettings& l) {
        return CString(l.slim ? L"slim/" : L"standard/") + Number(l.bookmarkBarHeight);
    });
    line.Add(L"showBar", s.showBookmarkBar, flag);
    line.Add(L"standard", s.standardPlacement, Placement);
    line.Add(L"slim", s.slimPlacement, Placement);
    line.Add(L"window", s.window, [](const CWindowPlacementSettings& w) {
        return Number(w.maximized ? 1 : 0) + L":" + Number(w.left) + L"," + Number(w.top) + L"," + Number(w.right) +
               L"," + Number(w.bottom);
    });
    line.Add(L"treeWidth", s.treeWidth, number);
    line.Add(L"itemCount", s.itemCount,
             [](const CItemCountSettings& c) { return Number(c.show ? 1 : 0) + L"/" + Number(c.type); });
    // The quotes tell a present but empty path ("selected=''") apart from an absent one, which
    // prints nothing.
    line.Add(L"selected", s.selectedPath, [](const CString& path) { return L"'" + path + L"'"; });
    line.Add(L"drawType", s.waveformDrawType, number);
    line.Add(L"timeBar", s.showTimeBar, flag);
    line.Add(L"sort", s.sort, [](const CSortSettings& sort) { return Number(sort.column) + L"/" + Number(sort.order); });
    // columnWidths is a plain container, not an optional, so an empty one counts as absent. Pairs
    // print as "type:width" joined by commas, e.g. "3:12,5:32767".
    if (!s.columnWidths.empty()) {
        CString widths;
        for (const auto& column : s.columnWidths)
            widths += (widths.IsEmpty() ? L"" : L",") + Number(column.first) + L":" + Number(column.second);
        line.Add(L"widths", widths);
    }
    // Only shows whether the sets are present. The tests compare their contents separately,
    // through Describe(CColumnSet).
    line.Add(L"columnSets", s.columnSets, [](const CColumnSets&) { return CString(L"set"); });
    // std::set iterates in sorted order, so the same extensions always print in the same order.
    line.Add(L"extensions", s.extensions, [](const std::set<CString>& names) {
        CString text;
        for (const CString& name : names) text += (text.IsEmpty() ? L"" : L",") + name;
        return text;
    });
    line.Add(L"history", s.searchHistory, [](const std::map<CString, CString>& entries) {
        CString text;
        // The map iterates by key, so entries print as "word@time" in word order.
        for (const auto& entry : entries) text += (text.IsEmpty() ? L"" : L",") + entry.first + L"@" + entry.second;
        return text;
    });
    return line.text;
}
