/*
 * Checks that the settings reader handles the current XML format and the older one. Each entry of
 * a table of cases is written as a small file in a temp folder and loaded with LoadSettingsFile.
 * The test then compares the Describe text of the result and the joined error text with the
 * entry's expectations. Fixture tests cover the remaining cases: a missing file or a folder in its
 * place, malformed XML, column sets built from per-category attributes, conversion of old columns,
 * and the table of old column type numbers. Each fixture constructs a ComApartment and a
 * TempFolder before every test and destroys them in reverse order after it.
 */
#include "AppTestSupport.h"
#include "ColumnType.h"
#include "ComApartment.h"
#include "CStringPrint.h"
#include "LegacySettingsReader.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using zel::CError;

namespace {

struct ReaderCase {
    // Becomes the test's name after every character other than a letter or digit turns into '_',
    // so names must stay distinct after that change.
    const char* name;
    // Expectations show derived values. Old-format Width and Height add to Left and Top, so Left
    // 10, Width 300 gives right 310. Volume 7500 reads as 0.75, while 20000 and -3 clamp to 1 and
    // 0. An interval of 86400000 reads as 3000.
    const char* xml; // the whole file
    // Empty means nothing was read. Because Describe lists only present values, each expectation
    // also proves that no other value was set.
    const wchar_t* read; // Describe of what was read
    // Empty means the load must succeed; any text means it must fail with exactly that text.
    const wchar_t* errors; // the error lines, joined
};

// One small file per edge case of both formats.
const ReaderCase READER_CASES[] = {
    // The current format.
    {"empty", "<Settings/>", L"", L""},
    {"general without language", "<Settings><General/></Settings>", L"language=0 stayOnTop=0", L""},
    {"japanese on top", R"(<Settings><General Language="jp" StayOnTop="-1"/></Settings>)", L"language=1 stayOnTop=1", L""},
    {"language compared exactly, word not a number",
     R"(<Settings><General Language="JP" StayOnTop="True"/></Settings>)", L"language=0 stayOnTop=0", L""},
    {"second section of a name ignored",
     R"(<Settings><General Language="jp"/><General Language="en"/></Settings>)", L"language=1 stayOnTop=0", L""},
    {"volume 7500", R"(<Settings><Player Volume="7500"/></Settings>)", L"volume=0.75", L""},
    {"volume above", R"(<Settings><Player Volume="20000"/></Settings>)", L"volume=1", L""},
    {"volume below", R"(<Settings><Player Volume="-3"/></Settings>)", L"volume=0", L""},
    {"player values not numbers",
     R"(<Settings><Player Volume="loud" Looping="True" AutoPlay="x" AutoPlayInterval=""/></Settings>)", L"", L""},
    {"player numbers",
     R"(<Settings><Player Volume="2500" Looping="5" AutoPlay="0" AutoPlayInterval="-5"/></Settings>)",
     L"volume=0.25 looping=1 autoPlay=0 interval=0", L""},
    {"interval kept to what the dialog accepts", R"(<Settings><Player AutoPlayInterval="86400000"/></Settings>)",
     L"interval=3000", L""},
    {"interval at the top of the range", R"(<Settings><Player AutoPlayInterval="3000"/></Settings>)",
     L"interval=3000", L""},
    {"layout without height", R"(<Settings><ViewLayout Type="Slim"/></Settings>)", L"layout=slim/0", L""},
    {"layout type compared exactly, bar shown as a number",
     R"(<Settings><ViewLayout Type="slim" ShowBookmarkBar="1" BookmarkBarHeight="80"/></Settings>)",
     L"layout=standard/80 showBar=1", L""},
    {"bar hidden in any letter case", R"(<Settings><ViewLayout ShowBookmarkBar="fALSE"/></Settings>)",
     L"layout=standard/0 showBar=0", L""},
    {"standard without height, slim complete",
     R"(<Settings><ViewLayout><StandardView Maximized="-1" Left="1" Top="2" Width="3" SplitterPos="4" ShowFolderView="-1"/>)"
     R"(<SlimView Left="10" Top="20" Width="300" Height="400" SplitterPos="150" ShowFolderView="0"/></ViewLayout></Settings>)",
     L"layout=standard/0 slim=0:10,20,310,420/150/0", L""},
    {"standard complete",
     R"(<Settings><ViewLayout><StandardView Maximized="True" Left="-5" Top="2" Width="800" Height="600" SplitterPos="4" ShowFolderView="-1"/></ViewLayout></Settings>)",
     L"layout=standard/0 standard=1:-5,2,795,602/4/1", L""},
    {"item count type out of range",
     R"(<Settings><FolderView ShowItemCount="-1" ItemCountType="2" SelectedPath="D:\Sounds"/></Settings>)",
     L"selected='D:\\Sounds'", L""},
    {"item counts", R"(<Settings><FolderView ShowItemCount="-1" ItemCountType="1"/></Settings>)",
     L"itemCount=1/1 selected=''", L""},
    {"draw type out of range", R"(<Settings><FileView WaveformDrawType="2" ShowTimeBar="False"/></Settings>)",
     L"timeBar=0", L""},
    {"stereo", R"(<Settings><FileView WaveformDrawType="1"/></Settings>)", L"drawType=1", L""},
    {"no sort", R"(<Settings><Columns SortKey="-1" SortOrder="0"/></Settings>)", L"columnSets=set", L""},
    {"sort key beyond", R"(<Settings><Columns SortKey="37"/></Settings>)", L"columnSets=set", L""},
    {"sort order beyond", R"(<Settings><Columns SortKey="3" SortOrder="2"/></Settings>)", L"columnSets=set", L""},
    {"sorted", R"(<Settings><Columns SortKey="36" SortOrder="1"/></Settings>)", L"sort=36/1 columnSets=set", L""},
    {"column widths",
     R"(<Settings><Columns><Column Type="3" Width="5"/><Column Type="4"/><Column Type="37" Width="50"/>)"
     R"(<Column Type="5" Width="99999"/><Column Type="6" Width="60"/></Columns></Settings>)",
     L"widths=3:12,5:32767,6:60 columnSets=set", L""},
    {"extension trimmed and lower-cased",
     R"(<Settings><Extensions><Extension Name="  .WAV "/><Extension Name="flac"/><Extension/></Extensions></Settings>)",
     L"extensions=.wav", L""},
    {"no valid extension keeps the set", R"(<Settings><Extensions><Extension Name="wav"/></Extensions></Settings>)",
     L"", L""},
    {"search history",
     R"(<Settings><SearchHistory><Item DateTime="2024-13-01 00:00:00" Word="bad month"/>)"
     R"(<Item DateTime="2024-01-02 03:04:05" Word="kick"/><Item DateTime="2024-02-02 03:04:05" Word="kick"/>)"
     R"(<Item DateTime="2024-01-02 03:04:05" Word=""/><Item DateTime="2023-01-02 03:04:05" Word="Bass"/></SearchHistory></Settings>)",
     L"history=Bass@2023-01-02 03:04:05,kick@2024-01-02 03:04:05", L""},
    {"root in another letter case", R"(<settings><General Language="jp"/></settings>)", L"",
     L"Could not load the settings file.\n\nUnsupported format or corrupted file."},
    {"foreign root", R"(<Other><General Language="jp"/></Other>)", L"",
     L"Could not load the settings file.\n\nUnsupported format or corrupted file."},

    // The format of older versions.
    {"old globals",
     R"(<doc><globals volume="0.25" loop="TRUE" language="JP" stereo_wave_form="1" show_bookmark_bar="False"/></doc>)",
     L"language=1 volume=0.25 looping=1 showBar=0 drawType=1", L""},
    {"old globals each on its own",
     R"(<doc><globals volume="half" loop="maybe" stereo_wave_form="0" show_bookmark_bar="-1"/></doc>)",
     L"showBar=1 drawType=0", L""},
    {"old volume not finite", R"(<doc><globals volume="NaN" loop="0"/></doc>)", L"looping=0", L""},
    {"old volume infinite", R"(<doc><globals volume="inf"/></doc>)", L"", L""},
    {"old volume beyond float", R"(<doc><globals volume="1e39"/></doc>)", L"", L""},
    {"old volume above one", R"(<doc><globals volume="1.5"/></doc>)", L"volume=1", L""},
    {"old language", R"(<doc><globals language="de"/></doc>)", L"language=0", L""},
    {"old window without maximized", R"(<doc><window left="1" top="2" width="3" height="4"/></doc>)", L"", L""},
    {"old window", R"(<doc><window left="10" top="20" width="300" height="400" maximized="0"/></doc>)",
     L"window=0:10,20,310,420", L""},
    {"old tree without width",
     R"(<doc><treeview selected="D:\Sounds" show_sound_num="1" sound_num_type="1"/></doc>)", L"", L""},
    {"old tree count type kept as read",
     R"(<doc><treeview width="180" selected="D:\Sounds" show_sound_num="1" sound_num_type="5"/></doc>)",
     L"treeWidth=180 itemCount=1/5 selected='D:\\Sounds'", L""},
    {"old list and auto play",
     R"(<doc><listview show_time_bar="False"/><auto_play enabled="True" interval="-5"/></doc>)",
     L"autoPlay=1 interval=0 timeBar=0", L""},
    {"old interval kept to what the dialog accepts", R"(<doc><auto_play enabled="False" interval="5000"/></doc>)",
     L"autoPlay=0 interval=3000", L""},
    {"old auto play without interval", R"(<doc><auto_play enabled="True"/></doc>)", L"", L""},
    {"old extensions",
     R"(<doc><extensions><extension name=" .MP3"/><extension name="ogg"/></extensions></doc>)",
     L"extensions=.mp3", L""},
    {"old extensions none valid", R"(<doc><extensions><extension name="ogg"/></extensions></doc>)", L"", L""},
};

// Parameterized over READER_CASES. Both members are rebuilt for every case, so cases share no
// files.
class SettingsReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    ComApartment com;
    TempFolder folder;
};

TEST_P(SettingsReaderTest, ReadsWhatTheFileGives)
{
    const ReaderCase& c = GetParam();
    CString path = folder.WriteFile(L"Korvid.xml", c.xml);
    CSettings settings;
    // Starts false, so the EXPECT_TRUE below proves that the loader set it.
    bool existed = false;
    CError errors;
    bool loaded = LoadSettingsFile(path, settings, existed, errors);
    EXPECT_TRUE(existed);
    // *c.errors == 0 tests for empty error text; the loader must return true exactly in that case.
    EXPECT_EQ(*c.errors == 0, loaded);
    // Compares the full text, including the blank line between the headline and the reason.
    EXPECT_EQ(CString(c.errors), errors.GetText());
    EXPECT_EQ(CString(c.read), Describe(settings));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsReaderTest, ::testing::ValuesIn(READER_CASES),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "volume 7500" becomes "volume_7500". The unsigned char cast keeps
                             // isalnum defined for bytes above 127.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

class SettingsFileTest : public ::testing::Test {
protected:
    ComApartment com;
    TempFolder folder;
};

TEST_F(SettingsFileTest, NoFileOrAFolderIsNoFile)
{
    // A missing name and a name taken by a directory must behave alike: success, existed cleared,
    // nothing read.
    for (const wchar_t* name : {L"missing.xml", L"folder.xml"}) {
        // Runs on both passes. The second call finds the directory already there, fails, and its
        // result is ignored.
        CreateDirectoryW(folder / L"folder.xml", nullptr);
        CSettings settings;
        // Starts true, so EXPECT_FALSE proves that the loader cleared it.
        bool existed = true;
        CError errors;
        EXPECT_TRUE(LoadSettingsFile(folder / name, settings, existed, errors));
        EXPECT_FALSE(existed) << name;
        EXPECT_EQ(L"", Describe(settings));
    }
}

TEST_F(SettingsFileTest, UnreadableFileExistedAndFails)
{
    // The element is never closed, so XML parsing fails even though the file exists.
    CString path = folder.WriteFile(L"Korvid.xml", "<Settings><General");
    CSettings settings;
    bool existed = false;
    CError errors;
    EXPECT_FALSE(LoadSettingsFile(path, settings, existed, errors));
    EXPECT_TRUE(existed);
    CString text = errors.GetText();
    // Find returning 0 checks only the prefix, because parser details may follow it.
    EXPECT_EQ(0, text.Find(L"Could not load the settings file.\n\nError while loading XML file.")) << text.GetString();
}

// Writes the text, loads it, and records a non-fatal failure with the error text if loading fails.
// The settings are returned either way, so the calling test continues with whatever was read.
CSettings ReadText(TempFolder& folder, const char* xml)
{
    CSettings settings;
    bool existed = false;
    CError errors;
    EXPECT_TRUE(LoadSettingsFile(folder.WriteFile(L"Korvid.xml", xml), settings, existed, errors)) << errors.GetText();
    return settings;
}

TEST_F(SettingsFileTest, ColumnCategoriesFormTheColumnSets)
{
    CSettings settings = ReadText(folder, R"(<Settings><Columns>
        <Column Type="2" Width="50" General_Index="0" General_Visible="-1" General_SortRank="7" General_SortOrder="1"
                Sample_Index="1" Sample_Visible="0" Sample_SortRank="1" Sample_SortOrder="5"/>
        <Column Type="0" Width="60" General_Index="1" General_Visible="0" General_SortRank="2" General_SortOrder="1"
                Sample_Index="0" Sample_Visible="-1" Sample_SortRank="0" Sample_SortOrder="0"/>
        <Column Type="1" Width="70" General_Index="1" General_Visible="-1" General_SortRank="1" General_SortOrder="0"/>
        <Column Type="3" General_Index="2" General_Visible="-1" General_SortRank="0" General_SortOrder="0"/>
        <Column Type="4" Width="70" General_Index="3" General_Visible="-1" General_SortRank="0"/>
      </Columns></Settings>)");
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(settings.columnSets);
    // Rank 7 becomes 0; the later Column with index 1 replaces the earlier;
    // a Column without Width and a category with a missing attribute add
    // nothing; the default set's other columns follow.
    CColumnSet general = settings.columnSets->Get(L"");
    CColumnSet defaults = CColumnSets().Get(L"");
    // Guarantees that begin() + 2 stays within the set before the slice is made.
    ASSERT_GE(general.size(), 2u);
    // Type 2 at General_Index 0 with visible -1, rank 7 and order 1 gives "2:1/0/1". Type 1 at
    // index 1 with rank 1 and order 0 gives "1:1/1/0".
    EXPECT_EQ(L"2:1/0/1 1:1/1/0", Describe(CColumnSet(general.begin(), general.begin() + 2)));
    // The columns read plus the default set's remaining columns must add up to the default count.
    EXPECT_EQ(defaults.size(), general.size());
    // The Sample_ attributes form the set under key "10". Type 0 at Sample_Index 0 gives
    // "0:1/0/0". Type 2 at index 1 with Sample_SortOrder 5 gives "2:0/1/0", so the order 5 reads
    // as 0.
    CColumnSet sample = settings.columnSets->Get(L"10");
    ASSERT_GE(sample.size(), 2u);
    EXPECT_EQ(L"0:1/0/0 2:0/1/0", Describe(CColumnSet(sample.begin(), sample.begin() + 2)));
    // The file names no category for key "20", so that set must equal the default.
    EXPECT_EQ(Describe(CColumnSets().Get(L"20")), Describe(settings.columnSets->Get(L"20")));
}

TEST_F(SettingsFileTest, ColumnsWithoutColumnGiveTheDefaultSets)
{
    CSettings settings = ReadText(folder, "<Settings><Columns/></Settings>");
    ASSERT_TRUE(settings.columnSets);
    // All four set keys must equal the defaults when Columns holds no Column.
    for (const wchar_t* kind : {L"", L"10", L"20", L"21"})
        EXPECT_EQ(Describe(CColumnSets().Get(kind)), Describe(settings.columnSets->Get(kind))) << kind;
}

TEST_F(SettingsFileTest, OldColumnsChangeTheGeneralSetOnly)
{
    CSettings settings = ReadText(folder, R"(<doc><columns>
        <column type="0" width="5" visible="True" sort_priority="1" sort_ascending="False" tmp_sort_key="False" tmp_sort_asc="True"/>
        <column type="6" width="99" visible="1" sort_priority="1" sort_ascending="True" tmp_sort_key="True" tmp_sort_asc="False"/>
        <column type="14" width="99" visible="True" sort_priority="9" sort_ascending="True" tmp_sort_key="True" tmp_sort_asc="True"/>
        <column type="1" width="99" visible="True" sort_priority="2" sort_ascending="True" tmp_sort_key="True"/>
      </columns></doc>)");
    // Type 14 is no column: no width, no sort, but its priority 9 takes rank 3.
    EXPECT_EQ(L"sort=2/1 widths=0:12,2:99 columnSets=set", Describe(settings));
    ASSERT_TRUE(settings.columnSets);
    CColumnSet defaults = CColumnSets().Get(L"");
    CColumnSet general = settings.columnSets->Get(L"");
    ASSERT_EQ(defaults.size(), general.size());
    // Checks every column of the general set: the default order must hold, only the file name and
    // time columns carry values read from the file, and every other column is hidden.
    for (size_t i = 0; i < general.size(); ++i) {
        SCOPED_TRACE(general[i].type);
        EXPECT_EQ(defaults[i].type, general[i].type) << "the default order stays";
        if (general[i].type == COLUMN_FILE_NAME)
            EXPECT_EQ(L"0:1/1/1", Describe(CColumnSet{general[i]}));
        else if (general[i].type == COLUMN_TIME)
            EXPECT_EQ(L"2:1/0/0", Describe(CColumnSet{general[i]}));
        else
            EXPECT_FALSE(general[i].visible);
    }
    // The old format has only one column layout, so every other set must stay at its default.
    for (const wchar_t* kind : {L"10", L"20", L"21"})
        EXPECT_EQ(Describe(CColumnSets().Get(kind)), Describe(settings.columnSets->Get(kind))) << kind;
}

TEST_F(SettingsFileTest, OldColumnsWithoutColumnKeepTheDefaults)
{
    // An empty old columns element must leave the general set exactly at its default.
    CSettings settings = ReadText(folder, "<doc><columns/></doc>");
    ASSERT_TRUE(settings.columnSets);
    EXPECT_EQ(Describe(CColumnSets().Get(L"")), Describe(settings.columnSets->Get(L"")));
}

TEST(LegacyColumnTypeTest, FourteenKnownTypes)
{
    // expected[old] is the new type for old number old; for instance old 6 maps to 2 and old 13
    // maps to 1.
    const int expected[] = {0, 7, 8, 10, 9, 6, 2, 3, 4, 5, 11, 12, 13, 1};
    for (int old = 0; old < 14; ++old) EXPECT_EQ(expected[old], ConvertLegacyColumnType(old)) << old;
    // Samples below and above the fourteen known numbers must all give COLUMN_NONE.
    for (int old : {-1, 14, 37, 1000}) EXPECT_EQ(COLUMN_NONE, ConvertLegacyColumnType(old)) << old;
}

} // namespace
