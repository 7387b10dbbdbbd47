/*
 * Tests reading and writing XML files and strings through the zel helpers. Covered are
 * round-tripping awkward text, the declaration and indentation written, replacing an existing
 * file, putting the previous file back when a save fails after the backup, and the error texts for
 * failed loads and saves. MakeDocument builds a doc root with numbered item children. ReadBytes
 * and FolderEntries look at the temp folder directly, so each test sees the exact bytes on disk
 * and any leftover temporary or backup file. SaveXmlFile accepts an XmlStreamOpener that lets a
 * test take over opening the target stream.
 */
#include "XmlAttribute.h"
#include "XmlDocument.h"
#include "XmlNode.h"

#include "ComApartment.h"
#include "CStringPrint.h"
#include "ComBSTR.h"
#include "TempFolder.h"
#include "TextTable.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>
#include <vector>

using namespace zel;

namespace {

std::string ReadBytes(const CString& path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A marker text instead of an empty string keeps a missing file apart from an empty one in
    // failure output.
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

std::vector<CString> FolderEntries(const TempFolder& folder)
{
    std::vector<CString> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder / L"*", &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // "." and ".." are skipped so that the list holds only real files.
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// What an interrupted write leaves at the target.
void WritePartial(const CString& path)
{
    // CREATE_ALWAYS truncates any existing target, so only the 8 partial bytes remain.
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "<partial", 8, &written, nullptr);
    CloseHandle(file);
}

class XmlDocumentTest : public ::testing::Test {
protected:
    // Error texts are compared in English, so the shared table is loaded in English before each
    // test.
    void SetUp() override { texts.Load(CTextTable::LANGUAGE_ENGLISH); }

    // A document with a root "doc" and one "item" per name, each with a text
    // attribute and a number.
    XmlDocumentPtr MakeDocument(const std::vector<CString>& names)
    {
        CError errors;
        XmlDocumentPtr document = CreateXmlDocumentWithRoot(L"doc", errors);
        EXPECT_TRUE(document) << errors.GetText();
        XmlElementPtr root = GetDocumentElement(document);
        int number = 0;
        for (const CString& name : names) {
            XmlElementPtr item = CreateElement(document, L"item");
            SetAttribute(item, L"name", name);
            // Numbers start at 1, so odd is true for the first, third and every other odd-numbered
            // item.
            SetIntAttribute(item, L"number", ++number);
            SetBoolAttribute(item, L"odd", number % 2 == 1);
            EXPECT_TRUE(AppendChild(root, item));
        }
        return document;
    }

    ComApartment com;
    TempFolder folder;
};

// These names mix non-ASCII letters, quotes, ampersands, angle brackets, a percent sign and
// entity-like text, all of which must come back as written.
const std::vector<CString> kAwkwardNames = {
    L"\u65E5\u672C\u8A9E\u306E\u540D\u524D", L"say \"hi\" & 'bye'", L"a < b > c", L"&amp; 100% ; &#9;",
};

} // namespace

TEST_F(XmlDocumentTest, SavedFileReadsBackWithEveryCharacter)
{
    CString path = folder / L"content.xml";
    CError errors;
    ASSERT_TRUE(SaveXmlFile(path, MakeDocument(kAwkwardNames), errors)) << errors.GetText();

    std::string bytes = ReadBytes(path);
    // The declaration must be at offset 0, so nothing may be written before it.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << bytes;
    // Each child goes on its own line, indented by one tab.
    EXPECT_NE(std::string::npos, bytes.find("\n\t<item ")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("\xE6\x97\xA5\xE6\x9C\xAC")) << "Japanese in UTF-8: " << bytes;
    // Only the target remains, with no temporary or backup file beside it.
    EXPECT_EQ(std::vector<CString>{L"content.xml"}, FolderEntries(folder));

    XmlDocumentPtr loaded = LoadXmlFile(path, errors);
    ASSERT_TRUE(loaded) << errors.GetText();
    std::vector<XmlElementPtr> items = SelectElements(loaded, L"doc/item");
    ASSERT_EQ(kAwkwardNames.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CString name;
        GetAttribute(items[i], L"name", name);
        EXPECT_EQ(kAwkwardNames[i], name);
        EXPECT_EQ(static_cast<int>(i + 1), GetIntAttributeDef(items[i], L"number", -1));
        // Item i, counted from 0, has number i + 1, so odd is true when i is even; the default is
        // set to the opposite value so that a missing attribute fails.
        EXPECT_EQ(i % 2 == 0, GetBoolAttributeDef(items[i], L"odd", i % 2 != 0));
    }
}

TEST_F(XmlDocumentTest, SavingOverAFileReplacesItAndLeavesNoBackup)
{
    CString path = folder.WriteFile(L"settings.xml", "<?xml version=\"1.0\"?><old/>");
    CError errors;
    ASSERT_TRUE(SaveXmlFile(path, MakeDocument({L"new"}), errors)) << errors.GetText();
    std::string bytes = ReadBytes(path);
    EXPECT_EQ(std::string::npos, bytes.find("<old")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("name=\"new\"")) << bytes;
    // The old content is gone, and no backup is left next to the file.
    EXPECT_EQ(std::vector<CString>{L"settings.xml"}, FolderEntries(folder));
}

TEST_F(XmlDocumentTest, SavingIntoAMissingFolderNamesTheReason)
{
    CError errors;
    EXPECT_FALSE(SaveXmlFile(folder / L"missing\\content.xml", MakeDocument({L"x"}), errors));
    // The reason follows the context after a blank line, and it is the system text for the
    // path-not-found HRESULT.
    CString expected = CString(L"Error while saving XML file.\n\nFailed to create file: ") +
                       SysErrorMessage(static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)));
    EXPECT_EQ(expected, errors.GetText());
    // A failed save into a missing folder creates nothing in the test folder.
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(XmlDocumentTest, FailureAfterTheBackupPutsThePreviousFileBack)
{
    // The previous file has a byte-order mark and CRLF line ends and is compared byte for byte, so
    // it must be put back exactly.
    const std::string previous = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<doc>\xE6\x97\xA5</doc>\r\n";
    CString path = folder.WriteFile(L"bookmarks.xml", previous);

    struct Case {
        const char* what;
        XmlStreamOpener open;
        CString reason;
    };
    // Each opener leaves a partial file at the target, as an interrupted write would.
    Case cases[] = {
        {"the stream cannot be opened",
         [](const CString& target, IStream**) {
             WritePartial(target);
             // Opening fails only after the target has been overwritten, so the backup must be
             // restored.
             return E_ACCESSDENIED;
         },
         CString(L"Failed to create file: ") + SysErrorMessage(static_cast<DWORD>(E_ACCESSDENIED))},
        // A stream that refuses writing makes the writer fail while the
        // stream still holds the partial file open.
        {"writing fails",
         [](const CString& target, IStream** stream) {
             WritePartial(target);
             // The read-only stream opens successfully, so the failure comes from writing, while
             // the stream still holds the file.
             return SHCreateStreamOnFileW(target, STGM_READ | STGM_SHARE_DENY_NONE, stream);
         },
         CString()},
    };
    for (Case& c : cases) {
        CError errors;
        EXPECT_FALSE(SaveXmlFile(path, MakeDocument({L"new"}), errors, c.open)) << c.what;
        EXPECT_EQ(previous, ReadBytes(path)) << c.what;
        EXPECT_EQ(std::vector<CString>{L"bookmarks.xml"}, FolderEntries(folder)) << c.what;
        CString text = errors.GetText();
        EXPECT_EQ(0, text.Find(L"Error while saving XML file.\n\n")) << c.what << ": " << text;
        if (!c.reason.IsEmpty()) {
            EXPECT_EQ(CString(L"Error while saving XML file.\n\n") + c.reason, text) << c.what;
        }
    }
}

TEST_F(XmlDocumentTest, LoadFailuresGiveTheReasonAfterTheContext)
{
    CError missing;
    EXPECT_FALSE(LoadXmlFile(folder / L"none.xml", missing));
    // A missing file gives the fixed reason "File not found." after the context.
    EXPECT_EQ(CString(L"Error while loading XML file.\n\nFile not found."), missing.GetText());

    CError malformed;
    EXPECT_FALSE(LoadXmlFile(folder.WriteFile(L"bad.xml", "<doc><item></doc>"), malformed));
    CString text = malformed.GetText();
    EXPECT_EQ(0, text.Find(L"Error while loading XML file.\n\n"));
    // Malformed content must add some reason after the context; its wording is not checked.
    EXPECT_GT(text.GetLength(), static_cast<int>(wcslen(L"Error while loading XML file.\n\n")));

    CError badText;
    EXPECT_FALSE(LoadXmlString(L"<doc>", badText));
    // Loading from a string uses a different context, "Error while loading XML.", without "file".
    EXPECT_EQ(0, badText.GetText().Find(L"Error while loading XML.\n\n"));
}

TEST_F(XmlDocumentTest, OutsideTextMayNotDeclareADtd)
{
    const CString withDtd = L"<!DOCTYPE doc [<!ENTITY e \"expanded\">]><doc a=\"&e;\"/>";
    CError allowedErrors;
    // With Allow, the internal entity is expanded into the attribute value.
    XmlDocumentPtr allowed = LoadXmlString(withDtd, allowedErrors, XmlDtd::Allow);
    ASSERT_TRUE(allowed) << allowedErrors.GetText();
    CString value;
    GetAttribute(GetDocumentElement(allowed), L"a", value);
    EXPECT_EQ(CString(L"expanded"), value);

    CError errors;
    // With Prohibit, the same text fails to load, while text without a DTD still loads.
    EXPECT_FALSE(LoadXmlString(withDtd, errors, XmlDtd::Prohibit));
    EXPECT_EQ(0, errors.GetText().Find(L"Error while loading XML.\n\n"));
    CError plainErrors;
    EXPECT_TRUE(LoadXmlString(L"<doc><a/></doc>", plainErrors, XmlDtd::Prohibit)) << plainErrors.GetText();
}

TEST_F(XmlDocumentTest, TextsAndEmptyDocuments)
{
    CError errors;
    XmlDocumentPtr document = CreateXmlDocumentWithRoot(L"doc", errors);
    ASSERT_TRUE(document);
    CString xml;
    ASSERT_TRUE(SaveXmlString(GetDocumentElement(document), xml, errors));
    // Saving an element to a string gives just its markup, with no declaration.
    EXPECT_EQ(CString(L"<doc/>"), xml);

    EXPECT_FALSE(SaveXmlFile(folder / L"x.xml", nullptr, errors));
    // A null document is refused with the fixed internal-logic text, and no file is written.
    EXPECT_EQ(CString(L"Error while saving XML file.\n\nAn internal logic error occurred."), errors.GetText());

    XmlDocumentPtr empty = CreateXmlDocument(errors);
    ASSERT_TRUE(empty);
    // A document made without a root has no document element, yet an element created from it still
    // reports that document as its owner.
    EXPECT_FALSE(GetDocumentElement(empty));
    EXPECT_TRUE(GetOwnerDocument(CreateElement(empty, L"loose")));
}
