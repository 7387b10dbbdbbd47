/*
 * Tests the checks on new names and the making of numbered names. IsAcceptableName must refuse
 * names Windows rejects or alters, and HoldsRefusedCharacter must flag only the characters the
 * file system refuses. CreateNumberedFolder should take the plain name, then "(2)" through "(99)",
 * skipping names held by files or folders, and throw past 99. FreeNumberedPath should give the
 * first free path, numbering from 1 before the extension.
 */
#include "NameRules.h"
#include "NumberedNames.h"

#include "Error.h"
#include "Files.h"
#include "TempFolder.h"
#include "TextTable.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(NameRules, RefusesWhatWindowsWouldRefuseOrChange)
{
    for (const wchar_t* name : {L"kick.wav", L"New folder", L"Drums (2)", L"\u30C9\u30E9\u30E0", L".hidden", L"a.b",
                                L"it's"})
        EXPECT_TRUE(IsAcceptableName(name)) << CString(name);
    // A trailing dot or space is refused although the characters are allowed, since Windows would
    // drop them from the stored name.
    for (const wchar_t* name : {L"", L".", L"..", L"a\\b", L"a/b", L"c:", L"a*", L"a?", L"\"a\"", L"<a", L"a>", L"a|b",
                                L"tab\there", L"line\nbreak", L"ends.", L"ends "})
        EXPECT_FALSE(IsAcceptableName(name)) << CString(name);
    // Of those, the file system itself refuses these characters.
    for (const wchar_t* name : {L"a/b", L"c:", L"a*", L"a?", L"\"a\"", L"<a", L"a>", L"a|b", L"tab\there"})
        EXPECT_TRUE(HoldsRefusedCharacter(name)) << CString(name);
    // A backslash, "..", or a trailing dot make a name unacceptable, but none counts as a refused
    // character.
    for (const wchar_t* name : {L"kick.wav", L"a\\b", L"ends.", L"..", L"\u30C9\u30E9\u30E0"})
        EXPECT_FALSE(HoldsRefusedCharacter(name)) << CString(name);
}

class NumberedFolder : public ::testing::Test {
protected:
    // English texts make the exception message comparable below.
    void SetUp() override { texts.Load(CTextTable::LANGUAGE_ENGLISH); }
    // Asserts creation so a failed setup stops the test instead of skewing the numbering.
    void Make(const CString& name) { ASSERT_TRUE(::CreateDirectoryW(folder / name, nullptr)); }
    TempFolder folder;
};

TEST_F(NumberedFolder, TakesThePlainNameFirstThenCountsFromTwo)
{
    EXPECT_EQ(CString(L"New folder"), CreateNumberedFolder(folder.Path(), L"New folder"));
    EXPECT_EQ(CString(L"New folder (2)"), CreateNumberedFolder(folder.Path(), L"New folder"));
    // A file of the name blocks it too.
    folder.WriteFile(L"New folder (3)", "x");
    EXPECT_EQ(CString(L"New folder (4)"), CreateNumberedFolder(folder.Path(), L"New folder"));
    EXPECT_TRUE(::GetFileAttributesW(folder / L"New folder (4)") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(NumberedFolder, NinetyNineIsTheLastNumber)
{
    Make(L"New folder");
    // With the plain name and (2) to (98) taken, only (99) is left.
    for (int n = 2; n <= 98; ++n) {
        CString name;
        name.Format(L"New folder (%d)", n);
        Make(name);
    }
    EXPECT_EQ(CString(L"New folder (99)"), CreateNumberedFolder(folder.Path(), L"New folder"));
    try {
        CreateNumberedFolder(folder.Path(), L"New folder");
        FAIL() << "a hundredth folder was made";
    } catch (const zel::CException& e) {
        // The message comes from the English text table loaded in SetUp.
        EXPECT_EQ(CString(L"Failed to create folder."), CString(e.Message()));
    }
    // A failed attempt leaves no folder with number 100 behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder / L"New folder (100)"));
}

TEST_F(NumberedFolder, AMissingParentFailsAtOnce)
{
    // The missing parent is not created on the way.
    EXPECT_THROW(CreateNumberedFolder(folder / L"gone", L"New folder"), zel::CException);
    EXPECT_FALSE(zel::FileExists(folder / L"gone"));
}

TEST(FreeNumberedPath, CountsFromOneBeforeTheExtension)
{
    TempFolder folder;
    EXPECT_EQ(folder / L"kick.wav", FreeNumberedPath(folder / L"kick.wav"));
    folder.WriteFile(L"kick.wav", "a");
    // Unlike CreateNumberedFolder, numbering starts at 1, and the number goes before ".wav".
    EXPECT_EQ(folder / L"kick (1).wav", FreeNumberedPath(folder / L"kick.wav"));
    // A folder of the candidate's name counts as taken.
    ASSERT_TRUE(::CreateDirectoryW(folder / L"kick (1).wav", nullptr));
    EXPECT_EQ(folder / L"kick (2).wav", FreeNumberedPath(folder / L"kick.wav"));
    folder.WriteFile(L"README", "a");
    // Without an extension the number is appended at the end.
    EXPECT_EQ(folder / L"README (1)", FreeNumberedPath(folder / L"README"));
}

} // namespace
