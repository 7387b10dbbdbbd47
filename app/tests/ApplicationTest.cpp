// The application's services in process: the extension filter, node
// selection with the tab of its root, the hidden window's private messages
// and its waveform timer.
#include "AppFixture.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "CStringPrint.h"
#include "Path.h"
#include "Player.h"
#include "QuindLane.h"
#include "TrashCanRootNode.h"
#include "ViewHost.h"
#include "Waveform.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <gtest/gtest.h>

// The cases show how a path is matched. The extension is the text after the last dot of the last
// path part, compared without regard to case. Out of the box .wav, .aif, .aiff and .mp3 are
// accepted and .flac is not. A drive-relative path such as C:kick.wav still matches, and an empty
// path never does.
TEST(ApplicationTest, SupportedFilesByLowerCaseExtension)
{
    // The apartment is declared before the application, so the application is made inside it and
    // destroyed first.
    ComApartment com;
    CApplication app;
    const struct {
        const wchar_t* path;
        bool supported;
    } cases[] = {
        {L"C:\\a\\kick.wav", true},
        {L"C:\\a\\KICK.WAV", true},
        {L"C:\\a\\loop.Aiff", true},
        {L"C:\\a\\song.mp3", true},
        {L"C:\\a\\b.aif", true},
        {L"C:\\a\\b.flac", false},
        {L"C:\\a\\noextension", false},
        // The extension is taken after the last delimiter only.
        {L"C:\\a.wav\\noextension", false},
        {L"C:kick.wav", true},
        {L"C:\\a\\kick.wav.bak", false},
        {L"", false},
    };
    // Streaming the path names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(c.supported, app.IsSupportedFile(c.path)) << c.path;

    // SetExtensions replaces the whole list rather than adding to it. After this call .wav no
    // longer matches, as the last check shows.
    app.SetExtensions({L".FLAC", L".Ogg"});
    // The extensions are kept in lower case, and matching folds the path's extension the same way,
    // so b.OGG matches .Ogg.
    EXPECT_EQ((std::set<CString>{L".flac", L".ogg"}), app.GetExtensions());
    EXPECT_TRUE(app.IsSupportedFile(L"C:\\a\\b.flac"));
    EXPECT_TRUE(app.IsSupportedFile(L"C:\\a\\b.OGG"));
    EXPECT_FALSE(app.IsSupportedFile(L"C:\\a\\kick.wav"));
}

// The application registers itself as the running one while it lives and unregisters on
// destruction. This test also pins the defaults: draw type 0, auto play on, bookmark root id 0 and
// expanded, and no main window yet.
TEST(ApplicationTest, ConstructionSetsTheRunningApplicationAndTheDefaults)
{
    // This only holds if the application of every earlier test in the process is already gone.
    EXPECT_FALSE(HasApplication());
    {
        ComApartment com;
        CApplication app;
        EXPECT_EQ(&app, &GetApplication());
        EXPECT_EQ(0, app.GetWaveformDrawType());
        EXPECT_TRUE(app.GetAutoPlay());
        EXPECT_EQ(0, app.GetBookmarkRoot()->id);
        EXPECT_TRUE(app.GetBookmarkRoot()->expanded);
        EXPECT_FALSE(app.GetStandardGeometry());
        EXPECT_FALSE(app.GetSlimGeometry());
        EXPECT_EQ(nullptr, app.GetMainWindow());
    }
    // Closing the block ran the destructor, which must clear the running application.
    EXPECT_FALSE(HasApplication());
}

// The tree is content folder Sounds with its sub-folder Kicks, plus bookmark folder Favourites
// with id 1. It is built after the base SetUp, so the editor's views already exist.
class NodeSelectionTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The frame and the editor's views must exist before nodes are added and selected.
        AppFixture::SetUp();
        folder = std::make_shared<CContentTopNode>();
        folder->SetPath(L"C:\\Sounds");
        folder->SetName(L"Sounds");
        sub = std::make_shared<CContentNode>();
        sub->SetPath(L"C:\\Sounds\\Kicks");
        sub->SetName(L"Kicks");
        folder->AddChild(sub);
        app.GetContentRoot()->AddChild(folder);
        bookmark = std::make_shared<CBookmarkNode>(1);
        bookmark->SetName(L"Favourites");
        app.GetBookmarkRoot()->AddChild(bookmark);
    }

    CTreeView& tree() { return *editor().GetTreeView(); }

    std::shared_ptr<CContentTopNode> folder;
    std::shared_ptr<CContentNode> sub;
    std::shared_ptr<CBookmarkNode> bookmark;
};

// Selecting a node switches the top view to the tab of the node's root and makes that root the
// tree's root. The root is shown only for the bookmark and trash roots. A root node selects itself
// like any other node.
TEST_F(NodeSelectionTest, EachRootsNodeSwitchesToItsTab)
{
    const struct {
        const char* name;
        TreeNodePtr node;
        int tab;
        TreeNodePtr root;
        bool showRoot;
    } cases[] = {
        {"content sub-folder", sub, TAB_CONTENTS, app.GetContentRoot(), false},
        {"bookmark folder", bookmark, TAB_BOOKMARK, app.GetBookmarkRoot(), true},
        {"store link", app.GetQuindLane()->GetLink(2), TAB_STORE, app.GetQuindLane()->GetRoot(), false},
        {"trash can root", app.GetTrashCanRoot(), TAB_TRASHCAN, app.GetTrashCanRoot(), true},
        {"content root itself", app.GetContentRoot(), TAB_CONTENTS, app.GetContentRoot(), false},
    };
    for (const auto& c : cases) {
        // The trace names the case of a failed expectation, since every case runs in one test.
        SCOPED_TRACE(c.name);
        app.SelectNode(c.node);
        EXPECT_EQ(c.tab, editor().GetTopView()->m_currentTab);
        EXPECT_EQ(c.root, tree().GetRoot());
        EXPECT_EQ(c.showRoot, tree().GetShowRoot());
        EXPECT_EQ(c.node, app.GetSelectedNode());
        // The list skips its check that files exist only while the trash can tab is shown.
        EXPECT_EQ(c.tab == TAB_TRASHCAN, editor().GetListView()->m_skipExistenceCheck);
    }
    // Selecting in the content tree expands the way to the node.
    app.SelectNode(sub);
    // Selecting a node in the content tree expands its parent folder.
    EXPECT_TRUE(folder->expanded);
}

// A node attached to no root is ignored, so the earlier bookmark selection and its tab stay. A
// null node clears the selection but leaves the tab as it was.
TEST_F(NodeSelectionTest, ANodeOfNoRootChangesNothingAndNoneClearsTheSelection)
{
    app.SelectNode(bookmark);
    auto stray = std::make_shared<CContentNode>();
    // stray has no parent, so no root and no tab can be found for it.
    app.SelectNode(stray);
    EXPECT_EQ(TAB_BOOKMARK, editor().GetTopView()->m_currentTab);
    EXPECT_EQ(bookmark, app.GetSelectedNode());

    // Clearing the selection does not switch the tab.
    app.SelectNode(TreeNodePtr());
    EXPECT_EQ(TreeNodePtr(), app.GetSelectedNode());
    EXPECT_EQ(TAB_BOOKMARK, editor().GetTopView()->m_currentTab);
}

// The hidden window's message carries the playing item's serial in lParam and must have wParam 0.
// The list follows playback only when the play folder is the node shown, or when both are null, as
// with search results.
TEST_F(NodeSelectionTest, PlayItemChangedSelectsTheItemOnlyWhileThePlayFolderIsShown)
{
    ListItemVector items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_shared<CListItem>());
        items.back()->SetPath(CString(L"C:\\Sounds\\Kicks\\") + CString(std::to_wstring(i).c_str()) + L".wav");
    }
    std::shared_ptr<CListView> list = editor().GetListView();
    HWND hidden = app.GetHiddenWindow();
    // SendMessageW runs the handler before it returns, so each expectation right after a send sees
    // its effect.
    ASSERT_TRUE(::IsWindow(hidden));

    // Another folder is shown: the list and its selection stay.
    app.SelectNode(sub);
    list->SetItems(items);
    SelectListItem(*list, items[0]);
    // The parent of the shown folder does not count as the shown folder, so nothing moves here.
    app.SetPlayFolder(folder);
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 0, items[2]->serial);
    // The user's selection of items[0] is kept.
    EXPECT_EQ(ListItemVector{items[0]}, list->GetSelectedItems());

    // The play folder is shown: the playing item becomes the only selection.
    app.SetPlayFolder(sub);
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 0, items[2]->serial);
    // The playing item replaces the earlier selection instead of being added to it.
    EXPECT_EQ(ListItemVector{items[2]}, list->GetSelectedItems());
    // A non-zero wParam or an unknown serial does nothing.
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 1, items[1]->serial);
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 0, -5);
    // Both of the last two sends were ignored.
    EXPECT_EQ(ListItemVector{items[2]}, list->GetSelectedItems());

    // Search results (no folder selected) with playback started from them.
    app.SelectNode(TreeNodePtr());
    // The items are set again after the selection is cleared, so the list holds them while no node
    // is shown.
    list->SetItems(items);
    // A null play folder matches a null selected node.
    app.SetPlayFolder(TreeNodePtr());
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 0, items[1]->serial);
    // items[1] becomes the selection while no folder is shown.
    EXPECT_EQ(ListItemVector{items[1]}, list->GetSelectedItems());

    // The play folder was deleted while a folder is shown.
    app.SelectNode(sub);
    list->SetItems(items);
    SelectListItem(*list, items[0]);
    {
        auto gone = std::make_shared<CContentNode>();
        app.SetPlayFolder(gone);
    }
    ::SendMessageW(hidden, WM_APP_PLAYITEMCHANGED, 0, items[1]->serial);
    // A play folder that no longer exists matches no shown folder, so the selection stays.
    EXPECT_EQ(ListItemVector{items[0]}, list->GetSelectedItems());
}

// Starting the updater and the online check are replaced by lambdas, so no process is started. The
// main form is shown and brought to the front, because the handler only starts the updater while
// the form is in front.
class UpdaterTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Records "file name|arguments" for each start instead of starting anything.
        app.m_startUpdater = [this](const CString& path, const CString& arguments) {
            started.push_back(zel::ExtractFileName(path) + L"|" + arguments);
        };
        // online is read at each check, so a test can change it between requests.
        app.m_isOnline = [this] { return online; };
        app.GetMainForm().ShowWindow(SW_SHOW);
        ::SetForegroundWindow(app.GetMainForm().m_hWnd);
    }

    // The message is sent, not posted, so the handler has finished when this returns.
    void Post() { ::SendMessageW(app.GetHiddenWindow(), WM_APP_STARTUPDATER, 0, 0); }

    // Builds the expected record: the main window's handle as a decimal number, then 2.1, then the
    // language code. For example, handle 1234 with "en" gives "KorvidUpdater.exe|1234 2.1 en".
    CString Expected(const wchar_t* language)
    {
        return CString(L"KorvidUpdater.exe|") +
               CString(std::to_wstring(reinterpret_cast<UINT_PTR>(app.GetMainForm().m_hWnd)).c_str()) + L" 2.1 " +
               language;
    }

    bool online = true;
    std::vector<CString> started;
};

// Two requests start the updater once. The language code follows the loaded text table: "en" for
// English and "jp" for Japanese.
TEST_F(UpdaterTest, StartsOnceInFrontAndOnlineWithHandleVersionAndLanguage)
{
    ASSERT_EQ(app.GetMainForm().m_hWnd, ::GetForegroundWindow());
    Post();
    Post();
    EXPECT_EQ(std::vector<CString>{Expected(L"en")}, started);

    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    // UpdaterArguments reads the language each time it is called, so loading Japanese afterwards
    // changes it.
    EXPECT_EQ(Expected(L"jp"), CString(L"KorvidUpdater.exe|") + app.UpdaterArguments());
}

// Going online after the first request does not help. The first request decides for the whole run.
TEST_F(UpdaterTest, OfflineAtThatMomentMeansNotInThisRun)
{
    online = false;
    Post();
    online = true;
    Post();
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdaterTest, NotInFrontMeansNotInThisRun)
{
    // A second window takes the foreground away from the main form.
    ViewHost other(100, 100);
    ::ShowWindow(other.Window(), SW_SHOW);
    ::SetForegroundWindow(other.Window());
    // Windows may refuse a foreground change, so the premise of this test is asserted before
    // anything is sent.
    ASSERT_NE(app.GetMainForm().m_hWnd, ::GetForegroundWindow());
    Post();
    ::SetForegroundWindow(app.GetMainForm().m_hWnd);
    Post();
    // Bringing the main form back to the front later does not start the updater either.
    EXPECT_TRUE(started.empty());
}

using WaveformTimerTest = AppFixture;

// A path that cannot be decoded still ends in the waveform list, as an empty waveform. The loop
// calls the timer handler itself to move finished results into the list.
TEST_F(WaveformTimerTest, AnUndecodableFileEndsAsAnEmptyWaveformInTheCache)
{
    const CString path = L"c:\\no such folder\\missing.wav";
    app.GetWaveformFactory()->Request(path, true, 100, 0);
    WaveformPtr cached;
    // At most 200 turns of 25 ms each, so the test gives up after about 5 seconds.
    for (int i = 0; i < 200 && !cached; ++i) {
        Sleep(25);
        app.OnWaveformTimer();
        cached = app.GetWaveformList()->Find(path);
    }
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->IsEmpty());
}

TEST_F(WaveformTimerTest, ADrawTypeChangeDropsTheCachedWaveforms)
{
    app.GetWaveformList()->Add(L"c:\\a.wav", std::make_shared<CWaveform>());
    // Setting the draw type that is already in use keeps the cache.
    app.SetWaveformDrawType(0);
    EXPECT_EQ(1u, app.GetWaveformList()->Size());
    // A different draw type empties the list, since the cached waveforms were made for the old
    // type.
    app.SetWaveformDrawType(1);
    EXPECT_EQ(1, app.GetWaveformDrawType());
    EXPECT_EQ(0u, app.GetWaveformList()->Size());
}
