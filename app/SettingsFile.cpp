/*
 * Loads and saves the settings XML file. Loading picks a reader by the root element's tag and
 * leaves empty every field the file lacks. Saving builds a fresh "Settings" document from a
 * CSettings whose values must all be present, and Need turns any gap into an exception. Both steps
 * run inside RunStorageStep, which turns a thrown exception into a false result with the step's
 * message.
 */
#include "SettingsFile.h"

#include "ComBSTR.h"
#include "ComError.h"
#include "Files.h"
#include "LegacySettingsReader.h"
#include "Path.h"
#include "SettingsReader.h"
#include "StorageCatch.h"
#include "XmlAttribute.h"

#include <cmath>

// For example app.exe gives app.xml in the same folder.
CString GetSettingsFilePath()
{
    return zel::ChangeFileExt(zel::ExePath(), L".xml");
}

namespace {

CString TagName(IXMLDOMElement* element)
{
    CComBSTR name;
    // The BSTR's own length is passed so that the whole name is copied into the CString.
    ThrowIfFailed(element->get_tagName(&name), element);
    return CString(name, static_cast<int>(name.Length()));
}

} // namespace

bool LoadSettingsFile(const CString& path, CSettings& settings, bool& existed, zel::CError& errors)
{
    DWORD attributes = GetFileAttributesW(path);
    // A directory at path counts as no file; settings is then left untouched and the load still
    // succeeds.
    existed = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!existed) return true;
    return RunStorageStep(errors, L"Could not load the settings file.", [&] {
        zel::XmlDocumentPtr document = zel::LoadXmlFile(path, errors);
        Require(document != nullptr);
        zel::XmlElementPtr root = zel::GetDocumentElement(document);
        CString name = root ? TagName(root) : CString();
        // A "doc" root goes to the legacy reader and a "Settings" root to the current one. Any
        // other tag, or no root element, throws, so the load fails.
        if (name == L"doc")
            Require(ReadLegacySettingsElement(root, settings, errors));
        else if (name == L"Settings")
            Require(ReadSettingsElement(root, settings, errors));
        else
            throw zel::CException(L"Unsupported format or corrupted file.");
    });
}

namespace {

template <class T>
const T& Need(const std::optional<T>& value)
{
    // Reached when the caller's settings lack a value the current format needs; the exception
    // makes SaveSettingsFile return false.
    if (!value) throw zel::CException(L"An internal logic error occurred.");
    return *value;
}

zel::XmlElementPtr Append(IXMLDOMNode* parent, const wchar_t* name)
{
    zel::XmlElementPtr element = zel::CreateElement(zel::GetOwnerDocument(parent), name);
    // Throwing here stops the whole write rather than leaving a document with a missing element.
    if (!element || !zel::AppendChild(parent, element)) throw zel::CException(L"Failed to create XML element.");
    return element;
}

// "-1" for true, "0" for false.
void SetNumericBool(IXMLDOMElement* element, const wchar_t* name, bool value)
{
    zel::SetIntAttribute(element, name, value ? -1 : 0);
}

// Truncated towards zero, allowing for the binary rounding of a volume that
// was read from the file, so that it writes back the same number.
int VolumeUnits(double volume)
{
    // The 1e-6 nudge lifts a product that lands just below a whole number, such as 2899.9999999,
    // to 2900 before truncating. A volume read as 2900/10000 therefore writes 2900 again.
    return static_cast<int>(std::trunc(volume * 10000 + (volume >= 0 ? 1e-6 : -1e-6)));
}

void WritePlacement(IXMLDOMElement* layout, const wchar_t* name, const CLayoutPlacement& placement, bool withMaximized)
{
    zel::XmlElementPtr view = Append(layout, name);
    if (withMaximized) SetNumericBool(view, L"Maximized", placement.maximized);
    zel::SetIntAttribute(view, L"Left", placement.left);
    zel::SetIntAttribute(view, L"Top", placement.top);
    // Width and height are stored instead of right and bottom. The reader rebuilds right as Left
    // plus Width, so Left 100 with Width 800 comes back as right 900.
    zel::SetIntAttribute(view, L"Width", placement.right - placement.left);
    zel::SetIntAttribute(view, L"Height", placement.bottom - placement.top);
    zel::SetIntAttribute(view, L"SplitterPos", placement.treeWidth);
    SetNumericBool(view, L"ShowFolderView", placement.treeShown);
}

void WriteColumns(IXMLDOMElement* root, const CSettings& settings)
{
    zel::XmlElementPtr columns = Append(root, L"Columns");
    const CSortSettings& sort = Need(settings.sort);
    // Sort columns 0 to 36 are written as they are. Any other value, including the default 37, is
    // written as -1, and the reader leaves such a sort unset.
    zel::SetIntAttribute(columns, L"SortKey", sort.column >= 0 && sort.column < 37 ? sort.column : -1);
    zel::SetIntAttribute(columns, L"SortOrder", sort.order);
    const CColumnSets& sets = Need(settings.columnSets);
    for (const auto& typeAndWidth : settings.columnWidths) {
        zel::XmlElementPtr column = Append(columns, L"Column");
        zel::SetIntAttribute(column, L"Type", typeAndWidth.first);
        zel::SetIntAttribute(column, L"Width", typeAndWidth.second);
        // A column gets a category's four attributes only when that category's set holds its type.
        // Its position i in the set becomes the index, and the first match ends the search.
        for (const CColumnCategory& category : COLUMN_CATEGORIES) {
            CColumnSet set = sets.Get(category.kindCode);
            for (size_t i = 0; i < set.size(); ++i) {
                if (set[i].type != typeAndWidth.first) continue;
                CString prefix = category.prefix;
                zel::SetIntAttribute(column, prefix + L"_Index", static_cast<int>(i));
                SetNumericBool(column, prefix + L"_Visible", set[i].visible);
                zel::SetIntAttribute(column, prefix + L"_SortRank", set[i].sortRank);
                zel::SetIntAttribute(column, prefix + L"_SortOrder", set[i].sortOrder);
                break;
            }
        }
    }
}

void WriteSettings(IXMLDOMElement* root, const CSettings& settings)
{
    // Sections are appended in this order, so the file lists them in this order; each Need throws
    // when its value is missing, which ends the write.
    zel::XmlElementPtr general = Append(root, L"General");
    // Only language 1 is written as "jp"; every other value becomes "en".
    zel::SetAttribute(general, L"Language", Need(settings.language) == 1 ? L"jp" : L"en");
    SetNumericBool(general, L"StayOnTop", Need(settings.stayOnTop));

    zel::XmlElementPtr player = Append(root, L"Player");
    zel::SetIntAttribute(player, L"Volume", VolumeUnits(Need(settings.volume)));
    SetNumericBool(player, L"Looping", Need(settings.looping));
    SetNumericBool(player, L"AutoPlay", Need(settings.autoPlay));
    zel::SetIntAttribute(player, L"AutoPlayInterval", Need(settings.autoPlayInterval));

    const CLayoutSettings& layoutSettings = Need(settings.layout);
    zel::XmlElementPtr layout = Append(root, L"ViewLayout");
    zel::SetAttribute(layout, L"Type", layoutSettings.slim ? L"Slim" : L"Standard");
    zel::SetBoolAttribute(layout, L"ShowBookmarkBar", Need(settings.showBookmarkBar));
    zel::SetIntAttribute(layout, L"BookmarkBarHeight", layoutSettings.bookmarkBarHeight);
    // The placements are the only optional values: an absent one writes no element, and only the
    // standard view carries Maximized.
    if (settings.standardPlacement) WritePlacement(layout, L"StandardView", *settings.standardPlacement, true);
    if (settings.slimPlacement) WritePlacement(layout, L"SlimView", *settings.slimPlacement, false);

    const CItemCountSettings& itemCount = Need(settings.itemCount);
    zel::XmlElementPtr folderView = Append(root, L"FolderView");
    SetNumericBool(folderView, L"ShowItemCount", itemCount.show);
    zel::SetIntAttribute(folderView, L"ItemCountType", itemCount.type);
    zel::SetAttribute(folderView, L"SelectedPath", Need(settings.selectedPath));

    zel::XmlElementPtr fileView = Append(root, L"FileView");
    zel::SetIntAttribute(fileView, L"WaveformDrawType", Need(settings.waveformDrawType));
    zel::SetBoolAttribute(fileView, L"ShowTimeBar", Need(settings.showTimeBar));

    WriteColumns(root, settings);

    zel::XmlElementPtr extensions = Append(root, L"Extensions");
    for (const CString& name : Need(settings.extensions)) zel::SetAttribute(Append(extensions, L"Extension"), L"Name", name);

    zel::XmlElementPtr history = Append(root, L"SearchHistory");
    // The map's key order becomes the order of the Item elements.
    for (const auto& entry : Need(settings.searchHistory)) {
        zel::XmlElementPtr item = Append(history, L"Item");
        zel::SetAttribute(item, L"DateTime", entry.second);
        zel::SetAttribute(item, L"Word", entry.first);
    }
}

zel::XmlDocumentPtr WriteSettingsDocument(const CSettings& settings, zel::CError& errors)
{
    zel::XmlDocumentPtr document = zel::CreateXmlDocumentWithRoot(L"Settings", errors);
    if (!document) throw zel::CAbort();
    WriteSettings(zel::GetDocumentElement(document), settings);
    return document;
}

} // namespace

bool SaveSettingsFile(const CString& path, const CSettings& settings, zel::CError& errors)
{
    return RunStorageStep(errors, L"An error occurred while saving the settings file.", [&] {
        // The document is built completely before SaveXmlFile runs, so a missing value throws
        // before the file on disk is touched.
        zel::XmlDocumentPtr document = WriteSettingsDocument(settings, errors);
        Require(zel::SaveXmlFile(path, document, errors));
        // Only the hidden attribute; a failure here costs nothing but the flag.
        SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN);
    });
}
