/*
 * Checks the settings writer in three ways. A fully populated CSettings must write bytes equal to
 * a golden file, and the file must end up hidden. Saving, loading and saving again must give
 * identical bytes. A settings object lacking one value must fail to save and leave the existing
 * file unchanged.
 */
#include "AppTestSupport.h"
#include "ComApartment.h"
#include "CStringPrint.h"
#include "ListColumns.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using zel::CError;

namespace {

// Every value the current format holds, as a running program would give them.
CSettings FullSettings()
{
    CSettings s;
    s.language = 1;
    s.stayOnTop = false;
    s.volume = 0.3;
    s.looping = true;
    s.autoPlay = true;
    s.autoPlayInterval = 1000;
    s.layout = CLayoutSettings{false, 40};
    s.showBookmarkBar = true;
    s.standardPlacement = CLayoutPlacement{true, -8, 10, 1012, 710, 220, true};
    s.itemCount = CItemCountSettings{true, 1};
    s.selectedPath = L"D:\\Sounds\\Drums";
    s.waveformDrawType = 1;
    s.showTimeBar = false;
    // Sort column 37 with order 0.
    s.sort = CSortSettings{37, 0};
    CListColumns columns;
    // Widths come from the default list columns, so the golden file holds whatever widths
    // CListColumns starts with.
    for (const ListColumnPtr& column : columns.columns) s.columnWidths.emplace_back(column->type, column->width);
    CColumnSets sets;
    CColumnSet general = sets.Get(L"");
    // Marks the first general column as sorted and hides the second, so the written sets differ
    // from the defaults.
    general[0].sortRank = 1;
    general[0].sortOrder = 1;
    general[1].visible = false;
    sets.Set(L"", general);
    s.columnSets = sets;
    s.extensions = std::set<CString>{L".aif", L".aiff", L".mp3", L".wav"};
    s.searchHistory = std::map<CString, CString>{{L"kick", L"2024-01-02 03:04:05"}, {L"Bass", L"2023-12-31 23:59:59"}};
    return s;
}

class SettingsWriterTest : public ::testing::Test {
protected:
    ComApartment com;
    TempFolder folder;
};

TEST_F(SettingsWriterTest, WritesTheGoldenFileHidden)
{
    CString path = folder / L"Korvid.xml";
    CError errors;
    ASSERT_TRUE(SaveSettingsFile(path, FullSettings(), errors)) << errors.GetText();
    // ASSERT_FALSE(golden.empty()) catches an unreadable golden file, which would otherwise only
    // show up as a byte mismatch.
    std::string golden = ReadFileBytes(KORVID_SETTINGS_GOLDEN);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, ReadFileBytes(path));
    // Masks out the archive attribute, which Windows may set on a newly written file; hidden must
    // then be the only attribute left.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN), GetFileAttributesW(path) & ~FILE_ATTRIBUTE_ARCHIVE);
}

// Write, read, write: the same bytes, for both layouts' placements.
TEST_F(SettingsWriterTest, WhatIsReadBackWritesTheSameBytes)
{
    CSettings settings = FullSettings();
    settings.slimPlacement = CLayoutPlacement{false, 5, 6, 405, 806, 150, false};
    // layout holds a value from FullSettings, so the arrow is valid. The slim flag makes the slim
    // placement the one in use.
    settings.layout->slim = true;
    settings.volume = 0.5015; // 0.5015 * 10000 falls just below 5015 in binary
    settings.sort = CSortSettings{COLUMN_TEMPO, 1};
    CString first = folder / L"first.xml";
    CString second = folder / L"second.xml";
    CError errors;
    ASSERT_TRUE(SaveSettingsFile(first, settings, errors)) << errors.GetText();
    CSettings read;
    bool existed = false;
    ASSERT_TRUE(LoadSettingsFile(first, read, existed, errors)) << errors.GetText();
    // Reading back must restore every present value, including the slim placement.
    EXPECT_EQ(Describe(settings), Describe(read));
    ASSERT_TRUE(SaveSettingsFile(second, read, errors)) << errors.GetText();
    // Equal bytes show that the written volume, read again, rounds to the same stored number.
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
}

TEST_F(SettingsWriterTest, MissingValueWritesNothing)
{
    CString path = folder.WriteFile(L"Korvid.xml", "<Settings/>");
    CSettings settings = FullSettings();
    // Every other value stays set, so this one absent value is the only cause of the failure.
    settings.searchHistory.reset();
    CError errors;
    EXPECT_FALSE(SaveSettingsFile(path, settings, errors));
    EXPECT_EQ(L"An error occurred while saving the settings file.\n\nAn internal logic error occurred.", errors.GetText());
    // The earlier content is still there, so a failed save must not touch the existing file.
    EXPECT_EQ("<Settings/>", ReadFileBytes(path));
}

} // namespace
