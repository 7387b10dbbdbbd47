/*
 * Tests the bookmark folder chooser against a fixed five-folder tree. SetUp builds the tree and
 * maps each folder's name to its node. Run opens the dialog modally through WhileOpen, waits for
 * the window with the chooser's caption, runs one step inside the dialog's message loop, then
 * cancels the dialog if the step left it open. Choose and Preselected build on Run to pick a
 * folder with OK, or to read what a fresh dialog selects first. Separate dialog instances share
 * what was chosen last, so the order of calls within one test matters.
 */
#include "BookmarkSelectDialog.h"

#include "DialogTestSupport.h"
#include "FakeViewServices.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace DialogTest;

// Bookmarks
//   Beta
//   Alpha   A1 (with A1a)
//   Gamma
// (the bookmark tree keeps the order it was given; the chooser mirrors it).
class BookmarkSelectDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The captions that Find matches come from the global text table, so the language must be
        // loaded before any dialog opens.
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        root = std::make_shared<CBookmarkRootNode>();
        root->SetName(L"Bookmarks");
        // Registering the root lets Choose(L"Bookmarks") and the folder lookups treat the root
        // like any other folder.
        folders[L"Bookmarks"] = root;
        Add(root, 1, L"Beta");
        Add(root, 2, L"Alpha");
        // Add(root, 2, L"Alpha") must run first, because it puts Alpha into folders before this
        // line reads it.
        Add(folders[L"Alpha"], 3, L"A1");
        Add(folders[L"A1"], 4, L"A1a");
        Add(root, 5, L"Gamma");
    }

    // Makes a folder with the given id and name, appends it as the parent's last child, and
    // records it by name. A second Add with a name already in use replaces the map entry, which
    // the Gamma case relies on.
    std::shared_ptr<CBookmarkNode> Add(const std::shared_ptr<CBookmarkNode>& parent, int id, const wchar_t* name)
    {
        auto folder = std::make_shared<CBookmarkNode>(id);
        folder->SetName(name);
        parent->AddChild(folder);
        folders[name] = folder;
        return folder;
    }

    // Searches the chooser's mirror tree depth-first and pre-order, and returns the first node
    // with that name. It returns null when node is null or no node matches. Names are unique in
    // this fixture, so the first match is the only one.
    static TreeNodePtr FindMirror(const TreeNodePtr& node, const CString& name)
    {
        if (!node) return nullptr;
        if (node->GetName() == name) return node;
        for (const TreeNodePtr& child : node->GetChildren())
            if (const TreeNodePtr found = FindMirror(child, name)) return found;
        return nullptr;
    }

    // Lists the direct children's names in display order, so tests can check sorting and
    // mirroring.
    static std::vector<CString> ChildNames(const TreeNodePtr& node)
    {
        std::vector<CString> names;
        for (const TreeNodePtr& child : node->GetChildren()) names.push_back(child->GetName());
        return names;
    }

    // Opens the chooser and runs the step on it once it shows; returns how it ended.
    INT_PTR Run(CBookmarkSelectDialog& dialog, const std::function<void(HWND, CTreeView&)>& step)
    {
        // This value is overwritten with DoModal's result once the dialog ends.
        INT_PTR ended = -1;
        WhileOpen([&] { ended = dialog.DoModal(nullptr); },
                  [&] {
                      // Returning false keeps WhileOpen ticking every 30 ms until the chooser is
                      // visible.
                      HWND window = Find(texts[12][0]);
                      if (!window) return false;
                      step(window, dialog.GetTreeView());
                      // When the step left the dialog open, for example after an OK that was
                      // refused, IDCANCEL ends DoModal. It is posted rather than sent so the step
                      // can return first.
                      if (::IsWindow(window) && ::IsWindowVisible(window)) ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  });
        return ended;
    }

    // Chooses the named folder with OK.
    void Choose(const CString& name)
    {
        CBookmarkSelectDialog dialog(services, services, root);
        EXPECT_EQ(IDOK, Run(dialog, [&](HWND window, CTreeView& tree) {
                      tree.SelectNode(FindMirror(tree.GetRoot(), name));
                      ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  }));
        // The chooser must hand back the very node object that was chosen, not just an equal one.
        ASSERT_EQ(folders[name], dialog.GetSelectedFolder());
    }

    // The name of the node the chooser preselects, and whether its ancestors are expanded.
    CString Preselected(bool& ancestorsExpanded)
    {
        CString name;
        CBookmarkSelectDialog dialog(services, services, root);
        Run(dialog, [&](HWND, CTreeView& tree) {
            const TreeNodePtr selected = tree.GetSelectedNode();
            ASSERT_TRUE(selected);
            name = selected->GetName();
            // Starts true and is ANDed over every ancestor up to the root. When the root itself is
            // preselected there are no ancestors, so the result stays true.
            ancestorsExpanded = true;
            for (TreeNodePtr parent = selected->GetParent(); parent; parent = parent->GetParent())
                ancestorsExpanded = ancestorsExpanded && parent->expanded;
            // The tree must also hold the keyboard focus when the dialog opens.
            EXPECT_EQ(tree.m_hWnd, ::GetFocus());
        });
        return name;
    }

    FakeViewServices services;
    std::shared_ptr<CBookmarkRootNode> root;
    std::map<CString, std::shared_ptr<CBookmarkNode>> folders;
};

// Checks that the mirror copies the model's order and links, which rows can be renamed or
// collapsed, and the tree's placement: a 10-pixel margin left, top and right, 48 pixels kept at
// the bottom above the New Folder button, and a sunken client edge.
TEST_F(BookmarkSelectDialogTest, OpensWithTheMirrorAndTheTreeInsideTheButtonBand)
{
    CBookmarkSelectDialog dialog(services, services, root);
    Run(dialog, [&](HWND window, CTreeView& tree) {
        const TreeNodePtr mirror = tree.GetRoot();
        ASSERT_TRUE(mirror);
        EXPECT_TRUE(tree.GetShowRoot());
        EXPECT_EQ(CString(L"Bookmarks"), mirror->GetName());
        EXPECT_EQ((std::vector<CString>{L"Beta", L"Alpha", L"Gamma"}), ChildNames(mirror));
        // A mirror node is a CBrowseBookNode whose GetBookmarkNode returns the model folder
        // itself.
        EXPECT_EQ(folders[L"A1a"], std::dynamic_pointer_cast<CBrowseBookNode>(FindMirror(mirror, L"A1a"))->GetBookmarkNode());
        // The root row can be neither renamed nor collapsed; the folders can be both.
        EXPECT_FALSE(mirror->CanRename());
        EXPECT_FALSE(mirror->IsCollapsible());
        EXPECT_TRUE(mirror->expanded);
        EXPECT_TRUE(FindMirror(mirror, L"Beta")->CanRename());
        EXPECT_TRUE(FindMirror(mirror, L"Beta")->IsCollapsible());
        RECT client = {};
        ::GetClientRect(window, &client);
        RECT placed = {};
        ::GetWindowRect(tree, &placed);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&placed), 2);
        EXPECT_EQ(10, placed.left);
        EXPECT_EQ(10, placed.top);
        // For example, a client area 300 wide puts the tree's right edge at 290.
        EXPECT_EQ(client.right - 10, placed.right);
        EXPECT_EQ(client.bottom - 48, placed.bottom);
        EXPECT_LE(placed.bottom, ControlRect(window, CBookmarkSelectDialog::IDC_NEW_FOLDER).top);
        EXPECT_EQ(texts[12][3], zel::GetWindowText(::GetDlgItem(window, CBookmarkSelectDialog::IDC_NEW_FOLDER)));
        EXPECT_TRUE(::GetWindowLongW(tree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    });
}

// Each Choose and Preselected call makes a new dialog. A remembered choice therefore outlives its
// dialog, and it is honoured only while the same object with the same id is still in the tree.
TEST_F(BookmarkSelectDialogTest, PreselectsTheLastChoiceWhileItsFolderLives)
{
    bool expanded = false;
    // A bookmark tree of its own: whatever an earlier chooser remembered is not in it.
    EXPECT_EQ(CString(L"Bookmarks"), Preselected(expanded));

    Choose(L"A1a");
    // The ancestors are collapsed before the next opening, so the expanded check shows that the
    // chooser opens them itself.
    folders[L"A1"]->expanded = false;
    folders[L"Alpha"]->expanded = false;
    EXPECT_EQ(CString(L"A1a"), Preselected(expanded));
    EXPECT_TRUE(expanded) << "its ancestors are opened";

    // The root can be chosen, and is remembered like any folder.
    Choose(L"Bookmarks");
    EXPECT_EQ(CString(L"Bookmarks"), Preselected(expanded));

    // Another folder object with the remembered id is not the remembered folder.
    Choose(L"Gamma");
    // kept holds the old Gamma node alive after removal. The Add that follows makes a different
    // object with the same id 5.
    const auto kept = folders[L"Gamma"];
    kept->RemoveFromParent();
    Add(root, 5, L"Gamma");
    EXPECT_EQ(CString(L"Bookmarks"), Preselected(expanded));

    // Nor is the remembered object once it carries another id.
    Choose(L"Gamma");
    // This is the same object, still in the tree, but under a new id.
    folders[L"Gamma"]->id = 9;
    EXPECT_EQ(CString(L"Bookmarks"), Preselected(expanded));

    // A deleted folder is not preselected either.
    Choose(L"Beta");
    folders[L"Beta"]->RemoveFromParent();
    folders.erase(L"Beta");
    EXPECT_EQ(CString(L"Bookmarks"), Preselected(expanded));
}

// The folder vanishes from the model after it was selected in the view. OK then leaves the dialog
// showing, Run's cancel ends it, and nothing counts as selected.
TEST_F(BookmarkSelectDialogTest, OkOnAFolderThatIsGoneKeepsTheDialogOpen)
{
    CBookmarkSelectDialog dialog(services, services, root);
    const INT_PTR ended = Run(dialog, [&](HWND window, CTreeView& tree) {
        tree.SelectNode(FindMirror(tree.GetRoot(), L"Beta"));
        folders[L"Beta"]->RemoveFromParent();
        folders.erase(L"Beta");
        ::SendMessageW(window, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(::IsWindowVisible(window));
    });
    EXPECT_EQ(IDCANCEL, ended);
    EXPECT_EQ(nullptr, dialog.GetSelectedFolder());
}

// The fake core names the new folder Delta and records each parent it was asked about. After the
// call, the root's children are sorted by name, which differs from the given order shown at
// opening. The new row is selected and in rename mode, with focus in the edit box.
TEST_F(BookmarkSelectDialogTest, NewFolderIsSortedSelectedAndInRename)
{
    services.newFolderName = L"Delta";
    CBookmarkSelectDialog dialog(services, services, root);
    Run(dialog, [&](HWND window, CTreeView& tree) {
        const TreeNodePtr mirror = tree.GetRoot();
        tree.SelectNode(mirror);
        ::SendMessageW(window, WM_COMMAND, CBookmarkSelectDialog::IDC_NEW_FOLDER, 0);
        ASSERT_EQ(1u, services.newFolderParents.size());
        // The parent handed to the core is the model root, seen through its CBookmarkNode base.
        EXPECT_EQ(std::static_pointer_cast<CBookmarkNode>(root), services.newFolderParents[0]);
        EXPECT_EQ((std::vector<CString>{L"Alpha", L"Beta", L"Delta", L"Gamma"}), ChildNames(mirror));
        const TreeNodePtr added = FindMirror(mirror, L"Delta");
        EXPECT_EQ(added, tree.GetSelectedNode());
        EXPECT_TRUE(tree.IsRenaming());
        EXPECT_EQ(added, tree.GetRenameNode());
        EXPECT_EQ(tree.GetEditWindow(), ::GetFocus());

        // The new name goes to the core, and the folder takes its place among its siblings.
        ::SetWindowTextW(tree.GetEditWindow(), L"Zulu");
        // Ending the rename passes the edit text to the core as a rename pair. The row then moves
        // to its sorted place, and Zulu sorts after Gamma.
        tree.EndRename();
        ASSERT_EQ(1u, services.renames.size());
        EXPECT_EQ(CString(L"Zulu"), services.renames[0].second);
        EXPECT_EQ((std::vector<CString>{L"Alpha", L"Beta", L"Gamma", L"Zulu"}), ChildNames(mirror));

        // A folder the core could not make adds nothing.
        services.refuseNewFolder = true;
        tree.SelectNode(FindMirror(mirror, L"Alpha"));
        ::SendMessageW(window, WM_COMMAND, CBookmarkSelectDialog::IDC_NEW_FOLDER, 0);
        // The refused request is still recorded as a second call, with Alpha as its parent, but no
        // child appears and no rename starts.
        EXPECT_EQ(2u, services.newFolderParents.size());
        EXPECT_EQ(folders[L"Alpha"], services.newFolderParents[1]);
        EXPECT_EQ((std::vector<CString>{L"A1"}), ChildNames(FindMirror(mirror, L"Alpha")));
        EXPECT_FALSE(tree.IsRenaming());
    });
}

// How a rename in the chooser ends, by what the core does with it.
struct RenameCase {
    const char* name;
    bool refused;
    bool folderGone;
    const wchar_t* shown;
    size_t calls;
};

// Combines the fixture's tree and helpers with a RenameCase parameter.
class ChooserRename : public BookmarkSelectDialogTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(ChooserRename, TheNodeShowsTheFoldersName)
{
    const RenameCase& c = GetParam();
    services.refuseRename = c.refused;
    CBookmarkSelectDialog dialog(services, services, root);
    Run(dialog, [&](HWND, CTreeView& tree) {
        const TreeNodePtr node = FindMirror(tree.GetRoot(), L"Beta");
        // Removing the model folder before the rename means the core is never asked, so the call
        // count is 0.
        if (c.folderGone) {
            folders[L"Beta"]->RemoveFromParent();
            folders.erase(L"Beta");
        }
        tree.BeginRename(node);
        ::SetWindowTextW(tree.GetEditWindow(), L"Zeta");
        tree.EndRename();
        EXPECT_EQ(CString(c.shown), node->GetName());
        EXPECT_EQ(c.calls, services.renames.size());
        // Beta renamed to Zeta sorts after Gamma and becomes the last child. When the rename is
        // refused or skipped, Beta keeps its place and Gamma stays last.
        EXPECT_EQ(c.refused || c.folderGone ? CString(L"Gamma") : CString(L"Zeta"),
                  tree.GetRoot()->GetChild(tree.GetRoot()->GetChildCount() - 1)->GetName())
            << "siblings sorted by name";
    });
}

const RenameCase RENAME_CASES[] = {
    {"Accepted", false, false, L"Zeta", 1},
    {"RefusedShowsTheOldName", true, false, L"Beta", 1},
    {"FolderGoneKeepsTheNodesName", false, true, L"Beta", 0},
};

// Each case's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Outcomes, ChooserRename, ::testing::ValuesIn(RENAME_CASES),
                         [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

} // namespace
