/*
 * Drives the editor's OLE drop target as a real drag would: DragEnter, DragOver, DragLeave and
 * Drop, with screen points computed from the laid-out tree, bookmark bar and list. The fixture
 * builds a sound library on disk. FakeFiles plays another program's data object and counts its
 * references. ShowSource sets which tree node the list's own drag comes from. The tests check the
 * effect answered, the highlights and the list's drop effect while hovering, that the editor lets
 * go of the data object on every path, and that a drop's command only runs from a posted message.
 */
#include "ContentFixture.h"

#include "BookmarkNode.h"
#include "Files.h"
#include "TrashCanRootNode.h"

#include <shlobj.h>

namespace {

// A drag's data object from another program: the given paths as a shell
// file list, or no file list at all. Counts its references.
class FakeFiles : public IDataObject {
public:
    // With offersFileList false every query fails, as for a drag that carries no file list.
    FakeFiles(std::vector<CString> paths, bool offersFileList = true)
        : m_paths(std::move(paths)), m_offersFileList(offersFileList)
    {
    }

    // The count starts at 1 for the test's own reference, so a count of 1 after a drag means the
    // editor released everything it took.
    ULONG References() const { return m_references; }

    // Hands itself out for IUnknown and IDataObject only, adding a reference as COM requires on a
    // successful query.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IDataObject) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    // Release only counts down and never deletes, since these objects live on the test's stack.
    STDMETHODIMP_(ULONG) Release() override { return --m_references; }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // Refuses any format that QueryGetData does not offer, with the same result code.
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        std::wstring names;
        // Builds the double-null-terminated list a DROPFILES block carries: each path with its own
        // terminator, then one more. Paths A and BC give A\0BC\0\0, which is six characters.
        for (const CString& path : m_paths) names.append(path.GetString(), path.GetLength() + 1);
        names += L'\0';
        // The names follow the header directly, which is where pFiles points, and fWide marks them
        // as wide characters. For paths A and BC the size is sizeof(DROPFILES) plus 12 bytes.
        const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
        ::GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        // With no release object, the receiver frees the memory through ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        // Only CF_HDROP in global memory is offered.
        return m_offersFileList && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK
                                                                                                   : DV_E_FORMATETC;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<CString> m_paths;
    bool m_offersFileList;
    ULONG m_references = 1;
};

// Offered to DragOver and Drop unless a test narrows it.
const DWORD ALL_EFFECTS = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Drums (hat, kick) and Loops (loop) registered; bookmark folders Fav and
// Keys on the bar; Extra (two sub-folders), Other (one sound), a text file
// and a missing path outside the library, for drags from another program.
class DropTarget : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        for (const wchar_t* folder : {L"Drums", L"Loops", L"Extra", L"Extra\\One", L"Extra\\Two", L"Other"})
            MakeFolder(folder);
        for (const wchar_t* file : {L"Drums\\kick.wav", L"Drums\\hat.wav", L"Loops\\loop.wav", L"Extra\\One\\one.wav",
                                    L"Extra\\Two\\two.wav", L"Other\\other.wav"})
            WriteWav(file);
        disk.WriteFile(L"notes.txt", "not a sound");
        app->AddSoundFolder(disk / L"Drums");
        app->AddSoundFolder(disk / L"Loops");
        drums = Node(L"Drums");
        loops = Node(L"Loops");
        kick = Item(L"Drums\\kick.wav");
        fav = Bookmark(1, L"Fav");
        keys = Bookmark(2, L"Keys");
        // A fixed window size gives the tree and bar a known layout, so the points ScreenPoint
        // computes land on the same rows and bar cells on every run.
        app->GetMainForm().SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        Editor().Layout();
        // Message boxes shown during setup are dropped, so the tests only see their own.
        boxes.texts.clear();
    }

    void TearDown() override
    {
        // Clears the list's drag flag that Enter sets, in case a test stopped in the middle of a
        // drag.
        List().m_dragging = false;
        ContentFixture::TearDown();
    }

    CEditor& Editor() { return *app->GetEditor(); }
    CListView& List() { return *Editor().GetListView(); }
    CTreeView& Tree() { return *Editor().GetTreeView(); }
    CBookmarkBar& Bar() { return *Editor().GetBookmarkBar(); }

    std::shared_ptr<CBookmarkNode> Bookmark(int id, const wchar_t* name)
    {
        auto folder = std::make_shared<CBookmarkNode>(id);
        folder->SetName(name);
        // The bar index follows the id, which puts Fav before Keys on the bar, the order
        // ScreenPoint expects.
        folder->barItemIndex = id;
        app->GetBookmarkRoot()->AddChild(folder);
        return folder;
    }

    // The sounds of the list's drag come from the tree's selected node (none:
    // the search results, which then hold exactly item).
    enum Source { FROM_DRUMS, FROM_FAV, FROM_SEARCH_IN_CONTENTS, FROM_SEARCH_IN_BOOKMARKS, FROM_TRASH };
    void ShowSource(Source source, const ListItemPtr& item)
    {
        switch (source) {
        case FROM_DRUMS: app->SelectNode(drums); break;
        case FROM_FAV: app->SelectNode(fav); break;
        // Selecting Drums or Fav before clearing the selection is what tells a search in contents
        // from one in bookmarks; the list is then filled with item alone.
        case FROM_SEARCH_IN_CONTENTS: app->SelectNode(drums), app->SelectNode(nullptr); break;
        case FROM_SEARCH_IN_BOOKMARKS: app->SelectNode(fav), app->SelectNode(nullptr); break;
        case FROM_TRASH: app->SelectNode(app->GetTrashCanRoot()); break;
        }
        if (source == FROM_SEARCH_IN_CONTENTS || source == FROM_SEARCH_IN_BOOKMARKS) List().SetItems({item});
        // A null item, as passed for the trash, leaves nothing selected in the list.
        if (item) SelectListItem(List(), item);
    }

    enum Spot { AT_DRUMS, AT_LOOPS, AT_FAV_ROW, AT_KEYS_ROW, AT_FAV_ON_BAR, AT_KEYS_ON_BAR, AT_BAR_SPACE, AT_LIST };
    POINTL ScreenPoint(Spot spot)
    {
        POINT point = {};
        HWND window = Tree();
        switch (spot) {
        case AT_DRUMS: point = RowCentre(drums); break;
        case AT_LOOPS: point = RowCentre(loops); break;
        case AT_FAV_ROW: point = RowCentre(fav); break;
        case AT_KEYS_ROW: point = RowCentre(keys); break;
        case AT_FAV_ON_BAR:
        case AT_KEYS_ON_BAR:
        case AT_BAR_SPACE: {
            window = Bar();
            RECT client = {};
            Bar().GetClientRect(&client);
            // Two items: the first two cells of the only row, then free space.
            const int cell = spot == AT_FAV_ON_BAR ? 0 : spot == AT_KEYS_ON_BAR ? 1 : 2;
            point = {5 + cell * Bar().GetItemWidth() + Bar().GetItemWidth() / 2, 6 + Bar().GetItemHeight() / 2};
            const BookmarkNodePtr expected = spot == AT_FAV_ON_BAR ? fav : spot == AT_KEYS_ON_BAR ? keys : nullptr;
            // Fails the test if the bar's layout no longer puts that item, or no item, under the
            // point.
            EXPECT_EQ(expected, Bar().HitTest(point));
            break;
        }
        case AT_LIST: {
            window = List();
            RECT client = {};
            List().GetClientRect(&client);
            // The list's centre is a place where nothing is taken.
            point = {client.right / 2, client.bottom / 2};
            break;
        }
        }
        ::ClientToScreen(window, &point);
        return POINTL{point.x, point.y};
    }

    POINT RowCentre(const TreeNodePtr& node)
    {
        const RECT row = Tree().GetNodeRect(node);
        // A node the tree does not show gives an empty rectangle, which fails here instead of
        // aiming the drag at a wrong point.
        EXPECT_LT(row.top, row.bottom) << "not a row of the tree";
        return POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    }

    // The data of the list's own drag, or paths from another program.
    void Enter(IDataObject* data, bool fromList, Spot spot, DWORD& effect)
    {
        // m_dragging tells the editor that the drag is the list's own, not files from another
        // program.
        List().m_dragging = fromList;
        // An ASSERT inside a helper returns from the helper only; the calling test carries on.
        ASSERT_EQ(S_OK, Editor().DragEnter(data, MK_LBUTTON, ScreenPoint(spot), &effect));
    }

    DWORD Over(Spot spot, DWORD offered = ALL_EFFECTS)
    {
        // Returns the effect the editor wrote back, which starts as the offered set.
        DWORD effect = offered;
        EXPECT_EQ(S_OK, Editor().DragOver(MK_LBUTTON, ScreenPoint(spot), &effect));
        return effect;
    }

    DWORD DropAt(IDataObject* data, Spot spot, DWORD offered = ALL_EFFECTS)
    {
        DWORD effect = offered;
        // Drop gets no key state, as after the mouse button has been let go.
        EXPECT_EQ(S_OK, Editor().Drop(data, 0, ScreenPoint(spot), &effect));
        return effect;
    }

    // Runs the messages waiting on this thread, the drop's posted work among them.
    static void RunPostedMessages()
    {
        // Drop only posts its work, so tests call this to let that work run, as the message loop
        // would.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }

    ContentNodePtr drums, loops;
    ListItemPtr kick;
    std::shared_ptr<CBookmarkNode> fav, keys;
};

TEST_F(DropTarget, DecisionsWhileDragging)
{
    // LIST is the list's own drag. The others are paths from another program, built below from the
    // folders and unusable lists.
    enum Drag { LIST, FOLDERS, SOUNDS, MIXED, UNUSABLE, FOLDERS_AND_UNUSABLE, NO_FILE_LIST };
    const struct {
        Drag drag;
        Source source;
        Spot spot;
        DWORD offered;
        DWORD effect;   // answered to OLE
        int listEffect; // written for the list's cursor
        bool marked;    // the tree row or bar item under the pointer is highlighted
    } cases[] = {
        // Sounds out of the list.
        {LIST, FROM_DRUMS, AT_DRUMS, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {LIST, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_COPY, 2, true},
        {LIST, FROM_DRUMS, AT_FAV_ON_BAR, ALL_EFFECTS, DROPEFFECT_COPY, 1, true},
        {LIST, FROM_DRUMS, AT_BAR_SPACE, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {LIST, FROM_DRUMS, AT_LIST, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {LIST, FROM_FAV, AT_KEYS_ROW, ALL_EFFECTS, DROPEFFECT_COPY, 2, true},
        {LIST, FROM_FAV, AT_FAV_ROW, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {LIST, FROM_FAV, AT_KEYS_ON_BAR, ALL_EFFECTS, DROPEFFECT_COPY, 1, true},
        {LIST, FROM_FAV, AT_FAV_ON_BAR, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {LIST, FROM_SEARCH_IN_CONTENTS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_COPY, 2, true},
        {LIST, FROM_SEARCH_IN_BOOKMARKS, AT_KEYS_ROW, ALL_EFFECTS, DROPEFFECT_COPY, 1, true},
        {LIST, FROM_TRASH, AT_FAV_ON_BAR, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        // Files from another program: folders register wherever they drop on the tree.
        {FOLDERS, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_COPY, 1, false},
        {FOLDERS, FROM_DRUMS, AT_LOOPS, DROPEFFECT_LINK | DROPEFFECT_MOVE, DROPEFFECT_NONE, 0, false},
        {FOLDERS, FROM_DRUMS, AT_LIST, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {FOLDERS, FROM_DRUMS, AT_FAV_ON_BAR, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {SOUNDS, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {MIXED, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {UNUSABLE, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
        {FOLDERS_AND_UNUSABLE, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_COPY, 1, false},
        {NO_FILE_LIST, FROM_DRUMS, AT_LOOPS, ALL_EFFECTS, DROPEFFECT_NONE, 0, false},
    };
    // The node that should be highlighted at a spot; AT_DRUMS, AT_BAR_SPACE and AT_LIST have none.
    const auto nodeAt = [this](Spot spot) -> std::shared_ptr<CTreeNode> {
        switch (spot) {
        case AT_LOOPS: return loops;
        case AT_FAV_ROW: case AT_FAV_ON_BAR: return fav;
        case AT_KEYS_ROW: case AT_KEYS_ON_BAR: return keys;
        default: return nullptr;
        }
    };
    const std::vector<CString> folders = {disk / L"Extra\\One", disk / L"Extra\\Two", disk / L"Other"};
    // A missing file, a file that is not a sound, and a missing folder.
    const std::vector<CString> unusable = {disk / L"gone.wav", disk / L"notes.txt", disk / L"Gone"};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const auto& c = cases[i];
        std::vector<CString> paths;
        if (c.drag == FOLDERS || c.drag == FOLDERS_AND_UNUSABLE) paths = folders;
        // Unusable paths go in front, so the kept list has to skip them and keep the folders in
        // their order.
        if (c.drag == UNUSABLE || c.drag == FOLDERS_AND_UNUSABLE) paths.insert(paths.begin(), unusable.begin(), unusable.end());
        if (c.drag == SOUNDS || c.drag == MIXED) paths.push_back(disk / L"Other\\other.wav");
        if (c.drag == MIXED) paths.push_back(disk / L"Extra");
        FakeFiles data(paths, c.drag != NO_FILE_LIST);
        // The trash is shown with no kick, so nothing is selected in the list.
        ShowSource(c.source, c.source == FROM_TRASH ? nullptr : kick);
        // Entering over the list, which takes nothing; the highlights follow the pointer.
        DWORD effect = c.offered;
        // Every case enters over the list, which takes nothing, so the answer at the spot comes
        // from DragOver alone.
        Enter(&data, c.drag == LIST, AT_LIST, effect);
        EXPECT_EQ(c.effect, Over(c.spot, c.offered)) << i;
        EXPECT_EQ(c.listEffect, List().m_dropEffect) << i;
        const bool onBar = c.spot == AT_FAV_ON_BAR || c.spot == AT_KEYS_ON_BAR;
        const TreeNodePtr marked = c.marked ? nodeAt(c.spot) : nullptr;
        // A tree spot may only highlight the tree and a bar spot only the bar; the other one stays
        // clear.
        EXPECT_EQ(onBar ? nullptr : marked, Tree().GetDropHighlight()) << i;
        EXPECT_EQ(onBar ? marked : nullptr, TreeNodePtr(Bar().GetDropHighlight())) << i;
        if (c.drag == FOLDERS_AND_UNUSABLE) {
            EXPECT_EQ(folders, Editor().GetDroppedPaths()) << i;
        }
        // Moving back over the list must refuse the drop and clear both highlights.
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), Over(AT_LIST)) << i;
        EXPECT_EQ(nullptr, Tree().GetDropHighlight()) << i;
        EXPECT_EQ(nullptr, Bar().GetDropHighlight()) << i;
        // Over the spot again, so DragLeave has highlights and a drop effect to clear.
        Over(c.spot, c.offered);
        EXPECT_EQ(S_OK, Editor().DragLeave());
        EXPECT_EQ(0, List().m_dropEffect) << i;
        EXPECT_EQ(nullptr, Tree().GetDropHighlight()) << i;
        EXPECT_EQ(nullptr, Bar().GetDropHighlight()) << i;
        // A count of 1 means DragLeave released the reference that DragEnter kept.
        EXPECT_EQ(1u, data.References()) << i;
    }
}

// Every way out of a drag lets go of its data object; a drop answers no effect.
TEST_F(DropTarget, TheKeptDataObjectIsReleasedOnEveryPath)
{
    FakeFiles first({disk / L"Other"}), second({disk / L"Extra"});
    app->SelectNode(drums);
    DWORD effect = ALL_EFFECTS;
    Enter(&first, false, AT_LOOPS, effect);
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    // The editor keeps its own reference for as long as the drag lasts.
    EXPECT_EQ(2u, first.References());
    effect = ALL_EFFECTS;
    // A second DragEnter without a DragLeave lets go of the first object before keeping the new
    // one.
    Enter(&second, false, AT_LOOPS, effect);
    EXPECT_EQ(1u, first.References());
    EXPECT_EQ(2u, second.References());
    // Although it is taken over Loops, the drop answers NONE and releases the object.
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropAt(&second, AT_LOOPS));
    EXPECT_EQ(1u, second.References());

    // A drop over a place that takes nothing.
    effect = ALL_EFFECTS;
    Enter(&first, false, AT_LOOPS, effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropAt(&first, AT_LIST));
    EXPECT_EQ(1u, first.References());

    // The window goes away in the middle of a drag.
    effect = ALL_EFFECTS;
    Enter(&first, false, AT_LOOPS, effect);
    // Destroying the editor in mid-drag, with no DragLeave, must release the object too.
    Editor().Destroy();
    EXPECT_EQ(1u, first.References());
    // Handles the messages the drops posted before the fixture tears down.
    RunPostedMessages();
}

TEST_F(DropTarget, TheMainWindowTakesDropsWhileTheViewsExist)
{
    const HWND frame = app->GetMainForm();
    // ALREADYREGISTERED shows the editor registered the frame as a drop target; after Destroy,
    // NOTREGISTERED shows the editor revoked it.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, ::RegisterDragDrop(frame, &Editor()));
    Editor().Destroy();
    EXPECT_EQ(DRAGDROP_E_NOTREGISTERED, ::RevokeDragDrop(frame));
}

// The command a drop starts runs once OLE's drag loop has returned: after
// the drop, from the message it posted.
TEST_F(DropTarget, DropsStartTheirCommandAfterward)
{
    const ListItemPtr hat = Item(L"Drums\\hat.wav");
    const ListItemPtr loop = Item(L"Loops\\loop.wav");
    // The list's own drag needs no paths, so this object carries none.
    FakeFiles listData({});
    const struct {
        Source source;
        ListItemPtr item;
        Spot spot;
        std::function<bool()> done;
    } cases[] = {
        {FROM_DRUMS, kick, AT_LOOPS, [&] { return zel::FileExists(disk / L"Loops\\kick.wav"); }},
        {FROM_DRUMS, hat, AT_FAV_ON_BAR, [&] { return fav->members == ListItemVector{hat}; }},
        {FROM_FAV, hat, AT_KEYS_ROW, [&] { return fav->members.empty() && keys->members == ListItemVector{hat}; }},
        {FROM_SEARCH_IN_BOOKMARKS, loop, AT_FAV_ROW, [&] { return fav->members == ListItemVector{loop}; }},
        {FROM_SEARCH_IN_CONTENTS, loop, AT_DRUMS, [&] { return zel::FileExists(disk / L"Drums\\loop.wav"); }},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const auto& c = cases[i];
        ShowSource(c.source, c.item);
        // Move is not offered, yet the list's drop is still taken, since OLE is answered COPY.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        Enter(&listData, true, c.spot, effect);
        EXPECT_NE(DWORD(DROPEFFECT_NONE), effect) << i;
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropAt(&listData, c.spot)) << i;
        // Right after Drop, nothing has happened yet.
        EXPECT_FALSE(c.done()) << i;
        // The drag is over before the posted message is handled.
        List().m_dragging = false;
        RunPostedMessages();
        EXPECT_TRUE(c.done()) << i;
    }
    EXPECT_EQ(1u, listData.References());
    // The text after << is only built when the check fails, so front() is never read from an empty
    // list.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

TEST_F(DropTarget, DroppedFoldersAreRegisteredInTheirOrder)
{
    app->SelectNode(drums);
    // A drop of sound files changes nothing.
    FakeFiles sounds({disk / L"Other\\other.wav"});
    DWORD effect = ALL_EFFECTS;
    Enter(&sounds, false, AT_LOOPS, effect);
    // Sounds are refused, and even after the posted messages run the rows stay as they were.
    DropAt(&sounds, AT_LOOPS);
    const std::vector<CString> before = Rows();
    RunPostedMessages();
    EXPECT_EQ(before, Rows());

    // The folders are dropped in an order that is not alphabetical, so the check shows the drop
    // order is kept.
    FakeFiles folders({disk / L"Other", disk / L"Extra\\Two", disk / L"Extra\\One"});
    effect = ALL_EFFECTS;
    Enter(&folders, false, AT_LOOPS, effect);
    DropAt(&folders, AT_LOOPS);
    // Nothing is registered until the posted message runs.
    EXPECT_EQ(before, Rows());
    RunPostedMessages();
    const std::vector<CString> after = Rows();
    // New rows are appended after the old ones, so only the added tail is compared.
    const std::vector<CString> added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
    const std::vector<CString> expected = {L"~\\Other\\other.wav", L"~\\Extra\\Two\\two.wav", L"~\\Extra\\One\\one.wav"};
    ASSERT_EQ(expected.size(), added.size());
    // Each added row must contain its expected path text, in drop order.
    for (size_t i = 0; i < added.size(); ++i) EXPECT_NE(-1, added[i].Find(expected[i])) << added[i];
    // Each dropped folder also became a node of the tree.
    EXPECT_TRUE(Node(L"Other") && Node(L"Extra\\Two") && Node(L"Extra\\One"));
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

} // namespace
