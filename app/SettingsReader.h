// The reader of the settings file's current format (root element "Settings").
#pragma once

#include "Settings.h"
#include "XmlNode.h"

#include <map>

// Fills settings section by section; what was read before a failure stays.
// False with the cause and its context line at the front of errors.
bool ReadSettingsElement(IXMLDOMElement* root, CSettings& settings, zel::CError& errors);

// One category's entry of a Column element, stored under its index
// (replacing an earlier one); nothing when any of the four attributes is
// unreadable.
void ReadColumnCategory(IXMLDOMElement* column, const wchar_t* indexName, const wchar_t* visibleName,
                        const wchar_t* sortRankName, const wchar_t* sortOrderName, int type,
                        std::map<int, CColumnEntry>& entries);

// The four column categories: their kind code and attribute prefix, in the
// order the file lists them.
struct CColumnCategory {
    const wchar_t* kindCode;
    const wchar_t* prefix;
};
extern const CColumnCategory COLUMN_CATEGORIES[4];

// One section of a settings file: the root's first child element of that
// name, read into settings when it exists.
struct CSettingsSection {
    const wchar_t* name;
    void (*read)(IXMLDOMElement* section, CSettings& settings);
};
// Reads the sections in the given order inside the one catch ladder of the
// settings readers: false with the cause and context at the front of errors.
template <size_t N>
bool ReadSettingsSections(IXMLDOMElement* root, const CSettingsSection (&sections)[N], CSettings& settings,
                          const wchar_t* context, zel::CError& errors)
{
    return ReadSettingsSections(root, sections, N, settings, context, errors);
}
bool ReadSettingsSections(IXMLDOMElement* root, const CSettingsSection* sections, size_t count, CSettings& settings,
                          const wchar_t* context, zel::CError& errors);

// Reading attributes the ways both formats share; nullopt when the attribute
// is missing or its text does not convert.
std::optional<int> ReadIntAttribute(IXMLDOMElement* element, const wchar_t* name);
std::optional<bool> ReadBoolAttribute(IXMLDOMElement* element, const wchar_t* name);
// The supported extensions of a section: each child's name trimmed and lower
// case, kept when it begins with a dot. A section that keeps no name gives
// nothing, so the set stays as it was: an empty set would make the next
// database update drop every sound.
std::optional<std::set<CString>> ReadExtensionNames(IXMLDOMElement* section, const wchar_t* childName,
                                                    const wchar_t* attributeName);
