// The real Korvid.exe, copied into a folder of its own with the database and
// settings file each case prepares: what it loads at start and what the two
// files hold after it ends.
#include "AppTestSupport.h"
#include "BookmarkNode.h"
#include "BookmarkTreeDocument.h"
#include "ComApartment.h"
#include "ContentRootNode.h"
#include "ContentTreeDocument.h"
#include "CStringPrint.h"
#include "DataBase.h"
#include "Files.h"
#include "KorvidProcess.h"
#include "LibraryFixture.h"
#include "Path.h"
#include "SchemaCheck.h"
#include "TempFolder.h"
#include "TestQueryClient.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using zel::CError;

namespace {

const wchar_t* const MAIN_TITLE = L"KORVID2.1";

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK FindDialogs(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId == search->processId && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0)
        search->found.push_back(window);
    return TRUE;
}


// Korvid.exe started from a copy in the profile folder.
class Profile {
public:
    explicit Profile(const TempFolder& folder) : folder_(folder)
    {
        CString built = zel::Combine(zel::ExtractFilePath(zel::ExePath()), KORVID_EXE_NAME);
        if (!CopyFileW(built, Exe(), FALSE)) throw std::runtime_error("cannot copy Korvid.exe");
    }
    CString Exe() const { return folder_ / L"Korvid.exe"; }
    CString DataBase() const { return folder_ / L"Korvid.db"; }
    CString Settings() const { return folder_ / L"Korvid.xml"; }

    bool Start()
    {
        process_ = std::make_unique<KorvidProcess>(Exe(), folder_.Path());
        return process_->Started();
    }

    // A box of the program's whose text begins with start, within the time
    // (the please-wait panel is a dialog too).
    HWND WaitForBox(const wchar_t* start, DWORD ms) const
    {
        for (DWORD waited = 0; waited < ms; waited += 50) {
            WindowSearch search = {process_->Id(), {}};
            EnumWindows(FindDialogs, reinterpret_cast<LPARAM>(&search));
            for (HWND box : search.found)
                if (StaticTextOf(box).Find(start) == 0) return box;
            Sleep(50);
        }
        return nullptr;
    }

    HWND WaitForMainWindow() const
    {
        for (DWORD waited = 0; waited < 30000; waited += 50) {
            HWND main = FindWindowW(nullptr, MAIN_TITLE);
            if (main && IsWindowVisible(main)) return main;
            Sleep(50);
        }
        return nullptr;
    }

    // Closes the main window once it is shown. The close is queued behind the
    // load, which the program posted before showing the window.
    bool Close()
    {
        HWND main = WaitForMainWindow();
        if (!main) return false;
        Sleep(300);
        PostMessageW(main, WM_CLOSE, 0, 0);
        return WaitExit(30000) == 0;
    }

    long WaitExit(DWORD ms) const { return process_->WaitExit(ms); }

private:
    const TempFolder& folder_;
    std::unique_ptr<KorvidProcess> process_;
};

class ProfileTest : public ::testing::Test {
protected:
    std::vector<CString> Tables()
    {
        std::vector<CString> names;
        CDataBase database;
        CError errors;
        EXPECT_TRUE(database.Open(profile.DataBase(), errors)) << errors.GetText();
        CSQLiteStmt statement(database.GetHandle());
        EXPECT_EQ(SQLITE_OK, statement.Prepare(L"SELECT name FROM sqlite_master WHERE type='table' AND name LIKE "
                                               L"'T\\_%' ESCAPE '\\' ORDER BY name"));
        while (sqlite3_step(statement.Get()) == SQLITE_ROW)
            names.push_back(static_cast<const wchar_t*>(sqlite3_column_text16(statement.Get(), 0)));
        return names;
    }

    std::string Settings() { return ReadFileBytes(profile.Settings()); }

    CString StoredDocument(const wchar_t* name)
    {
        CDataBase database;
        CError errors;
        EXPECT_TRUE(database.Open(profile.DataBase(), errors)) << errors.GetText();
        CString xml;
        EXPECT_TRUE(ReadXmlFromDb(xml, errors, database, name)) << errors.GetText();
        return xml;
    }

    ComApartment com;
    TempFolder folder;
    Profile profile{folder};
};

TEST_F(ProfileTest, FreshProfileGetsTheTablesAndAHiddenSettingsFile)
{
    ASSERT_TRUE(profile.Start());
    ASSERT_TRUE(profile.Close());
    EXPECT_EQ((std::vector<CString>{L"T_BOOKMARK", L"T_CONTENT", L"T_SND_KORVID", L"T_SND_KORVID_WORK", L"T_XML"}),
              Tables());
    DWORD attributes = GetFileAttributesW(profile.Settings());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_NE(std::string::npos, Settings().find("<Settings>"));
    // A new library shows the bookmark root on the bookmark bar.
    CString bookmarks = StoredDocument(L"Bookmark");
    EXPECT_NE(-1, bookmarks.Find(L"<bookmarks ")) << bookmarks.GetString();
    EXPECT_NE(-1, bookmarks.Find(L"bar_item_index=\"1\"")) << bookmarks.GetString();
}

TEST_F(ProfileTest, SettingsAreAppliedAndWrittenBack)
{
    folder.WriteFile(L"Korvid.xml", R"(<?xml version="1.0"?>
<Settings><General Language="en"/><Player Volume="7500"/><ViewLayout Type="Slim"/></Settings>)");
    ASSERT_TRUE(profile.Start());
    ASSERT_TRUE(profile.Close());
    std::string written = Settings();
    for (const char* part : {"<General Language=\"en\"", "<Player Volume=\"7500\"", "<ViewLayout Type=\"Slim\""})
        EXPECT_NE(std::string::npos, written.find(part)) << part << "\n" << written;
}

TEST_F(ProfileTest, OlderSettingsFileIsRewrittenInTheCurrentFormat)
{
    folder.WriteFile(L"Korvid.xml", R"(<?xml version="1.0"?>
<doc><globals volume="0.25" loop="True" language="en" stereo_wave_form="True" show_bookmark_bar="True"/></doc>)");
    ASSERT_TRUE(profile.Start());
    ASSERT_TRUE(profile.Close());
    std::string written = Settings();
    for (const char* part : {"<Settings>", "<General Language=\"en\"", "<Player Volume=\"2500\" Looping=\"-1\"",
                             "WaveformDrawType=\"1\""})
        EXPECT_NE(std::string::npos, written.find(part)) << part << "\n" << written;
    EXPECT_EQ(std::string::npos, written.find("<doc>"));
}

// A library of 1 000 sounds in ten folders of one registered folder; the
// folder selected at the last end is selected again, so the save at exit
// writes it back (a path that matches no folder is forgotten).
TEST_F(ProfileTest, SelectedFolderIsRestored)
{
    CError errors;
    ASSERT_TRUE(WriteGeneratedLibrary(profile.DataBase(), 1000, 10, errors)) << errors.GetText();
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"c:\\library\\folder 0007\\", "SelectedPath=\"C:\\Library\\Folder 0007\""},
        {"C:\\Elsewhere", "SelectedPath=\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        folder.WriteFile(L"Korvid.xml", std::string("<Settings><FolderView SelectedPath=\"") + c.stored +
                                             "\"/></Settings>");
        Profile run(folder);
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Close());
        std::string written = Settings();
        EXPECT_NE(std::string::npos, written.find(c.written)) << written;
    }
}

// A library whose bookmark tree puts the root and two of its three folders
// on the bar: after the start the bar shows them in their bar order.
TEST_F(ProfileTest, TheBookmarkBarShowsTheLoadedBookmarks)
{
    {
        CDataBase database;
        CError errors;
        ASSERT_TRUE(database.Open(profile.DataBase(), errors)) << errors.GetText();
        bool firstRun = false;
        ASSERT_TRUE(UpdateLibrarySchema(errors, database, firstRun, profile.Settings())) << errors.GetText();
        auto root = std::make_shared<CBookmarkRootNode>();
        root->barItemIndex = 1;
        const struct {
            const wchar_t* name;
            int barItemIndex;
        } folders[] = {{L"Drums", 3}, {L"Keys", 0}, {L"Loops", 2}};
        for (const auto& each : folders) {
            auto folder = std::make_shared<CBookmarkNode>(root->GetChildCount() + 1);
            folder->SetName(each.name);
            folder->barItemIndex = each.barItemIndex;
            root->AddChild(folder);
        }
        ASSERT_TRUE(SaveBookmarkTree(errors, database, root, 1)) << errors.GetText();
        ASSERT_TRUE(database.Close(errors)) << errors.GetText();
    }
    folder.WriteFile(L"Korvid.xml", "<Settings><General Language=\"en\"/></Settings>");
    ASSERT_TRUE(profile.Start());
    const HWND main = profile.WaitForMainWindow();
    ASSERT_TRUE(main);

    // The names of the bar's items, once the load (posted at the start) is done.
    const std::wstring expected = L"BOOKMARK Loops Drums ";
    std::wstring shown;
    for (DWORD waited = 0; waited < 30000 && shown != expected; waited += 100, Sleep(100)) {
        ASSERT_TRUE(TestQueryClient::Ask(main, QUERY_BOOKMARK_BAR_ITEMS)) << "no answer";
        std::wistringstream lines(TestQueryClient::LastText());
        shown.clear();
        for (std::wstring line; std::getline(lines, line);) shown += line.substr(0, line.find(L'\t')) + L" ";
    }
    EXPECT_EQ(expected, shown);
    ASSERT_TRUE(profile.Close());
}

// Tables that do not belong together: one box with both lines, the program
// ends, and neither file changed.
TEST_F(ProfileTest, InconsistentDataBaseEndsTheProgramUntouched)
{
    {
        CDataBase database;
        CError errors;
        ASSERT_TRUE(database.Open(profile.DataBase(), errors)) << errors.GetText();
        ASSERT_TRUE(database.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT));
        ASSERT_TRUE(database.Close(errors)) << errors.GetText();
    }
    folder.WriteFile(L"Korvid.xml", "<Settings><General Language=\"en\"/></Settings>");
    std::string database = ReadFileBytes(profile.DataBase());
    std::string settings = Settings();
    ASSERT_TRUE(profile.Start());
    HWND box = profile.WaitForBox(L"Error", 30000);
    ASSERT_TRUE(box) << "no error box";
    EXPECT_EQ(L"Error while loading content.\n\nInconsistent data found.", StaticTextOf(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, profile.WaitExit(30000));
    EXPECT_TRUE(database == ReadFileBytes(profile.DataBase())) << "the database changed";
    EXPECT_EQ(settings, Settings());
}

// A library whose content document cannot be read: the read that starts with
// the program fails, and the load reports the failure as it finds it itself.
TEST_F(ProfileTest, UnreadableContentEndsTheProgramWithTheLoadsReasons)
{
    CError expected;
    ASSERT_TRUE(WriteGeneratedLibrary(profile.DataBase(), 100, 2, expected)) << expected.GetText();
    {
        CDataBase database;
        ASSERT_TRUE(database.Open(profile.DataBase(), expected)) << expected.GetText();
        ASSERT_TRUE(WriteXmlToDb(L"Content", L"<doc><contents>", database, expected)) << expected.GetText();
        std::shared_ptr<CContentRootNode> root;
        ListItemVector items;
        ASSERT_FALSE(LoadContentTree(database, expected, root, items));
    }
    expected.AddHead(L"Error while loading content.");
    folder.WriteFile(L"Korvid.xml", "<Settings><General Language=\"en\"/></Settings>");
    ASSERT_TRUE(profile.Start());
    HWND box = profile.WaitForBox(L"Error", 30000);
    ASSERT_TRUE(box) << "no error box";
    EXPECT_EQ(expected.GetText(), StaticTextOf(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, profile.WaitExit(30000));
}

} // namespace
