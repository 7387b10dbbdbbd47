/*
 * Tests ScanSoundFolder against a real temporary folder tree. SetUp builds the folders, copies
 * fixture sound files in and adds a few files that are not sounds. Each test then compares the
 * returned node tree, dumped as indented text, along with the item map keyed by lower-case path,
 * the list of unreadable folders and what the fake progress recorded. Every Scan call writes into
 * the same fixture members, so later scans in one test see what earlier ones added.
 * CFolderListingRefusal makes chosen folders fail to list with an access-denied error.
 */
#include "ComApartment.h"
#include "CStringPrint.h"
#include "DateTime.h"
#include "FolderListing.h"
#include "FolderScan.h"
#include "ScanFakes.h"
#include "ScanFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each node as "name|path" indented by its depth, children in name order
// (the scan keeps the file system's order, which differs between systems).
void DumpTree(const TreeNodePtr& node, int depth, CString& dump)
{
    // Only content nodes carry a path; any other node type prints an empty path after the bar.
    auto folder = std::dynamic_pointer_cast<CContentNode>(node);
    dump += CString(L' ', depth * 2) + node->GetName() + L"|" + (folder ? folder->GetPath() : CString()) + L"\n";
    TreeNodeVector children = node->GetChildren();
    // Sorting a copy of the children makes the dump independent of the order the file system
    // listed them in.
    std::sort(children.begin(), children.end(), CompareNodeNames);
    for (const TreeNodePtr& child : children) DumpTree(child, depth + 1, dump);
}

// Starts at depth 0, so the top node has no indent and each level adds two spaces; for example,
// Deep under Sub under Sounds gets four.
CString DumpTree(const TreeNodePtr& node)
{
    CString dump;
    DumpTree(node, 0, dump);
    return dump;
}

class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_SCAN_FIXTURES();
        root = temp / L"Sounds";
        // Parents come before their children in this list because CreateDirectoryW does not create
        // missing intermediate folders.
        for (const wchar_t* sub : {L"Sounds", L"Sounds\\Empty", L"Sounds\\Sub", L"Sounds\\Sub\\Deep"})
            ASSERT_TRUE(CreateDirectoryW(temp / sub, nullptr));
        // The upper-case extension checks that matching ignores case against the mixed-case
        // extension set that Scan passes.
        Copy(L"plain.wav", L"Sounds\\Kick.WAV");
        Copy(L"id10.wav", L"Sounds\\Sub\\Deep\\Tagged.wav");
        Copy(L"id9.wav", L"Sounds\\Hidden.wav");
        // The file is hidden after the copy; the tree test expects it to be scanned anyway.
        ASSERT_TRUE(SetFileAttributesW(temp / L"Sounds\\Hidden.wav", FILE_ATTRIBUTE_HIDDEN));
        Copy(L"mono.mp3", L"Sounds\\Sub\\Drum.mp3.bak");
        temp.WriteFile(L"Sounds\\README", "read me");
        temp.WriteFile(L"Sounds\\Sub\\notes.txt", "text");
    }

    void Copy(const wchar_t* fixture, const wchar_t* name)
    {
        // FALSE lets the copy overwrite an existing target; the error code is streamed only when
        // the copy fails.
        ASSERT_TRUE(CopyFileW(ScanFixture(fixture), temp / name, FALSE)) << GetLastError();
    }

    // The results go into the fixture's items, unreadable and progress members rather than fresh
    // ones. A second call therefore starts from what the first one found.
    std::shared_ptr<CContentTopNode> Scan(const CString& folder, const ExtensionSet& extensions = {L".WAV", L".Mp3"})
    {
        return ScanSoundFolder(folder, extensions, filter, nullptr, nullptr, &items, &unreadable, &progress);
    }

    // Keys come out in the map's iteration order, so the expected vectors in the tests must list
    // them in that same order.
    std::vector<CString> Keys() const
    {
        std::vector<CString> keys;
        for (const auto& entry : items) keys.push_back(entry.first);
        return keys;
    }

    // The whole path is lower-cased, so Key(L"Sounds\\kick.wav") names the file copied as
    // Kick.WAV.
    CString Key(const wchar_t* name) const { return zel::LowerCase(temp / name); }

    ComApartment com;
    TempFolder temp;
    CString root;
    FakeExtensionFilter filter{{L".wav", L".mp3"}};
    FakeProgress progress;
    ListItemMap items;
    UnreadableFolders unreadable;
};

// Listing the folder fails as the system refuses a folder nobody may read.
DWORD RefuseListing(const CString& refused, const CString& folder)
{
    // The comparison ignores case. Only the one refused folder gets ERROR_ACCESS_DENIED; every
    // other folder lists normally.
    return zel::LowerCase(folder) == zel::LowerCase(refused) ? DWORD(ERROR_ACCESS_DENIED) : DWORD(NO_ERROR);
}

} // namespace

TEST_F(FolderScanTest, TreeAndItemsOfTheFolder)
{
    std::shared_ptr<CContentTopNode> top = Scan(root);
    ASSERT_TRUE(top) << progress.messages.GetText();
    EXPECT_FALSE(progress.failed);
    EXPECT_EQ(L"Sounds|" + root + L"\n" +
                  L"  Empty|" + root + L"\\Empty\n" +
                  L"  Sub|" + root + L"\\Sub\n" +
                  L"    Deep|" + root + L"\\Sub\\Deep\n",
              DumpTree(top));
    // The top node has id -1, an empty kind, a valid time text and no parent.
    EXPECT_EQ(-1, top->id);
    EXPECT_TRUE(top->GetKind().IsEmpty());
    EXPECT_TRUE(zel::IsValidDateTimeText(top->GetTime()));
    EXPECT_FALSE(top->GetParent());

    // README has no extension, Drum.mp3.bak ends in .bak; the hidden file counts.
    EXPECT_EQ((std::vector<CString>{Key(L"Sounds\\hidden.wav"), Key(L"Sounds\\kick.wav"),
                                    Key(L"Sounds\\sub\\deep\\tagged.wav")}),
              Keys());
    const ListItemPtr& kick = items[Key(L"Sounds\\kick.wav")];
    // The item keeps the path with its original case, even though its key is lower case.
    EXPECT_EQ(root + L"\\Kick.WAV", kick->GetPath());
    EXPECT_DOUBLE_EQ(2.5, kick->duration);
    EXPECT_EQ(CString(L"AB12345678"), items[Key(L"Sounds\\sub\\deep\\tagged.wav")]->GetSoundId());
    // Sub-folders and sound files show in the status line; other files do not.
    EXPECT_NE(progress.statusLines.end(),
              std::find(progress.statusLines.begin(), progress.statusLines.end(), root + L"\\Empty"));
    // README is not a sound file, so it never reaches the status line.
    EXPECT_EQ(progress.statusLines.end(),
              std::find(progress.statusLines.begin(), progress.statusLines.end(), root + L"\\README"));
}

TEST_F(FolderScanTest, SharedMapReadsNoFileTwice)
{
    ASSERT_TRUE(Scan(root));
    ListItemPtr kick = items[Key(L"Sounds\\kick.wav")];
    // Clearing the recorders means the assertions below see only the two later scans.
    filter.asked.clear();
    progress.statusLines.clear();
    // The sub-folder is met again inside its parent: nothing is read.
    ASSERT_TRUE(Scan(root + L"\\Sub"));
    ASSERT_TRUE(Scan(root));
    // The filter was never asked, so no file was read again: each key was already in the shared
    // map.
    EXPECT_TRUE(filter.asked.empty());
    EXPECT_EQ(3u, items.size());
    // The map holds the very same item pointer, so the entry was kept rather than replaced.
    EXPECT_EQ(kick, items[Key(L"Sounds\\kick.wav")]);
    // Files that are already known still show in the status line.
    EXPECT_NE(progress.statusLines.end(),
              std::find(progress.statusLines.begin(), progress.statusLines.end(), root + L"\\Kick.WAV"));
}

TEST_F(FolderScanTest, EmptyFolderGivesTopNodeWithoutChildren)
{
    // The trailing backslash is dropped from both the node's name and its path.
    std::shared_ptr<CContentTopNode> top = Scan(root + L"\\Empty\\");
    ASSERT_TRUE(top);
    EXPECT_EQ(0, top->GetChildCount());
    EXPECT_EQ(CString(L"Empty"), top->GetName());
    EXPECT_EQ(root + L"\\Empty", top->GetPath());
    EXPECT_TRUE(items.empty());
}

TEST_F(FolderScanTest, CancelEndsTheScanAfterTheCurrentEntry)
{
    // A cancel after two checks leads to exactly three checks, no top node, a failed flag and no
    // message. Cancelling fails silently.
    progress.cancelAfter = 2;
    EXPECT_FALSE(Scan(root));
    EXPECT_TRUE(progress.failed);
    EXPECT_TRUE(progress.messages.GetText().IsEmpty());
    EXPECT_EQ(3, progress.cancelChecks);
}

TEST_F(FolderScanTest, TopFolderThatCannotBeListedFailsTheScan)
{
    // The refusal lives for the whole test and refuses only the Empty folder. The cases are a
    // missing path, a path that passes through a file, and the refused folder.
    const CFolderListingRefusal refused(
        [this](const CString& folder) { return RefuseListing(root + L"\\Empty", folder); });
    struct Case {
        CString folder;
        DWORD error;
    } cases[] = {
        {root + L"\\Missing", ERROR_PATH_NOT_FOUND},
        {root + L"\\Kick.WAV\\Inside", 0},
        {root + L"\\Empty", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        FakeProgress failing;
        EXPECT_FALSE(ScanSoundFolder(c.folder, {L".wav"}, filter, nullptr, nullptr, &items, &unreadable, &failing));
        EXPECT_TRUE(failing.failed);
        CString message = failing.messages.GetText();
        // Find returning 0 means the message starts with this prefix. An error of 0 checks only
        // that prefix, not the system text after it.
        EXPECT_EQ(0, message.Find(L"Failed to read folder: " + c.folder + L"\n")) << message.GetString();
        if (c.error) {
            EXPECT_EQ(L"Failed to read folder: " + c.folder + L"\n" + zel::SysErrorMessage(c.error), message);
        }
    }
    // A failed top folder adds nothing to the items and is not recorded as unreadable.
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(unreadable.empty());
}

// A drive root always holds folders nobody may list: the scan goes on
// without them and names them.
TEST_F(FolderScanTest, SubFolderThatCannotBeListedIsLeftOutAndNamed)
{
    const struct {
        const wchar_t* refused;
        CString tree;
        std::vector<CString> keys;
    } cases[] = {
        {L"Sub", L"Sounds|" + root + L"\n  Empty|" + root + L"\\Empty\n",
         {Key(L"Sounds\\hidden.wav"), Key(L"Sounds\\kick.wav")}},
        {L"Sub\\Deep", L"Sounds|" + root + L"\n  Empty|" + root + L"\\Empty\n  Sub|" + root + L"\\Sub\n",
         {Key(L"Sounds\\hidden.wav"), Key(L"Sounds\\kick.wav")}},
        {L"Empty",
         L"Sounds|" + root + L"\n  Sub|" + root + L"\\Sub\n    Deep|" + root + L"\\Sub\\Deep\n",
         {Key(L"Sounds\\hidden.wav"), Key(L"Sounds\\kick.wav"), Key(L"Sounds\\sub\\deep\\tagged.wav")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.refused).GetString());
        items.clear();
        unreadable.clear();
        // The fixture members persist across loop iterations, so each case resets them first.
        progress = FakeProgress();
        const CString folder = root + L"\\" + c.refused;
        // The refusal is scoped to one iteration, so only this case's folder is refused during its
        // scan.
        const CFolderListingRefusal refused([&](const CString& listed) { return RefuseListing(folder, listed); });
        std::shared_ptr<CContentTopNode> top = Scan(root);
        ASSERT_TRUE(top) << progress.messages.GetText();
        EXPECT_FALSE(progress.failed);
        EXPECT_EQ(c.tree, DumpTree(top));
        EXPECT_EQ(c.keys, Keys());
        // The refused folder is recorded once, with its original-case path and the access-denied
        // error. It is missing from the tree, and so are the files under it, such as Tagged.wav
        // under Deep.
        ASSERT_EQ(1u, unreadable.size());
        EXPECT_EQ(folder, unreadable[0].path);
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), unreadable[0].error);
    }
}

TEST(UnreadableFoldersTest, EachFolderOnceWithTheSystemsReason)
{
    // The third entry repeats the first in lower case, and the second ends in a backslash. The
    // result keeps the first spelling, drops the trailing backslash and separates entries with a
    // blank line.
    const UnreadableFolders folders = {{L"D:\\System Volume Information", ERROR_ACCESS_DENIED},
                                       {L"D:\\Other\\", ERROR_PATH_NOT_FOUND},
                                       {L"d:\\system volume information", ERROR_ACCESS_DENIED}};
    EXPECT_EQ(L"D:\\System Volume Information\n" + zel::SysErrorMessage(ERROR_ACCESS_DENIED) + L"\n\nD:\\Other\n" +
                  zel::SysErrorMessage(ERROR_PATH_NOT_FOUND),
              DescribeUnreadableFolders(folders));
}

TEST_F(FolderScanTest, LinkedFolderGetsNoNodeAndIsNotFollowed)
{
    // The loop fixture holds a linked folder: it gets no node, and the scan finds a single item.
    std::shared_ptr<CContentTopNode> top = Scan(ScanFixture(L"loop"));
    ASSERT_TRUE(top) << progress.messages.GetText();
    CString loop = ScanFixture(L"loop");
    EXPECT_EQ(L"loop|" + loop + L"\n  Sub|" + loop + L"\\Sub\n", DumpTree(top));
    EXPECT_EQ(1u, items.size());
}

TEST(ContentFolderNameTest, LastComponentOrTheDrive)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
    } cases[] = {
        {L"D:\\", L"D:"}, {L"D:", L"D:"}, {L"D:\\Sounds\\", L"Sounds"}, {L"D:\\Sounds\\Kits", L"Kits"},
        {L"\\\\host\\share\\Loops", L"Loops"},
    };
    // A drive root gives "D:" with or without a backslash, a trailing backslash is ignored, and a
    // UNC path gives its last component.
    for (const Case& c : cases) EXPECT_EQ(CString(c.name), ContentFolderName(c.folder)) << CString(c.folder);
}
