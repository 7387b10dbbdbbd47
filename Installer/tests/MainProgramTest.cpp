/*
 * Tests how the installer places the main program's bundle alongside a sound pack. One helper lays
 * out the source edition under the test folder's data/Installer. Another lays out an older
 * installed edition with its database and points the application at it as the program's
 * destination. Each test then runs CInstallerTest::Install with a fake progress page and checks
 * the files, backups, desktop alias, progress and error text it leaves. Other tests swap in a
 * folder-opening call, or select a sound format with no files, to reach the failure and Common.xml
 * cases.
 */
#include "InstallerTestSupport.h"

#include "Util.h"

#include <cerrno>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Builds today's local date as yymmdd, the stamp the expected backup names carry; the 16-byte
// buffer holds the six digits and the terminator.
std::string Today()
{
    time_t now = std::time(nullptr);
    struct tm local;
    // localtime_r writes into the local struct rather than a shared static one.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%y%m%d", &local);
    return text;
}

// The Mac edition beside the installer's bundle: a bundle with an executable, a link and a loose file.
void PlaceMainProgram(CInstallerTest& t)
{
    // The source path ends in "/", so every name below is appended to it directly.
    std::string source = t.temp / "data/Installer/Korvid/";
    MakeFolders(source + "Korvid.app/Contents/MacOS");
    // The executable gets mode 0755 and the bundle gets a relative symbolic link named Current, so
    // the tests can check that both the execute bit and the link survive the copy.
    WriteFile(source + "Korvid.app/Contents/MacOS/Korvid", "new program");
    ::chmod((source + "Korvid.app/Contents/MacOS/Korvid").c_str(), 0755);
    WriteFile(source + "Korvid.app/Contents/Info.plist", "<plist/>");
    ::symlink("Contents/MacOS/Korvid", (source + "Korvid.app/Current").c_str());
    WriteFile(source + "ReadMe.txt", "read me");
}

// Folder under the fake home where Common.xml lives; it ends in "/" so file names can be appended
// directly.
std::string Documents(const CInstallerTest& t) { return t.home.Path() + "/Music/teskano/Korvid/"; }

// An installed edition with its database at relative below the test's folder,
// chosen as the main program's destination; the destination, ending in "/".
std::string PlaceOldProgram(CInstallerTest& t, const std::string& relative)
{
    // The old executable holds "old program" and a hidden database file sits beside the bundle, so
    // a run must replace the one and back up the other.
    std::string to = t.temp / relative;
    MakeFolders(to + "Korvid.app/Contents/MacOS");
    WriteFile(to + "Korvid.app/Contents/MacOS/Korvid", "old program");
    WriteFile(to + ".Korvid.db", "database");
    // Setting installMainProgram and mainProgramDestination is what makes Install treat this
    // folder as the edition to replace.
    t.application.installMainProgram = true;
    t.application.mainProgramDestination = CFString(to);
    return to;
}

} // namespace

TEST(MainProgramTest, ReplacesTheEditionAndBacksUpItsData)
{
    CInstallerTest t;
    t.Load(StandardPack());
    PlaceMainProgram(t);
    std::string to = PlaceOldProgram(t, "apps/QuindLane/Korvid/");
    WriteFile(to + ".Korvid.xml", "settings");
    // Backups for today already exist without a suffix and with _2, so the database must move to
    // the next free name, _3, and the older backups keep their content. The settings file has no
    // earlier backup and takes the unsuffixed .xml name.
    const std::string date = Today();
    WriteFile(to + "Korvid_bu" + date + ".db", "backup 1");
    WriteFile(to + "Korvid_bu" + date + "_2.db", "backup 2");
    // Desktop exists here and in the fresh-install test, so aliasFlag is the only difference
    // deciding whether an alias appears.
    MakeFolders(t.home.Path() + "/Desktop");

    t.application.aliasFlag = true;
    CFakePage page;
    CFString error;
    // The error text is streamed only when Install fails, to show why.
    ASSERT_TRUE(t.Install(page, error)) << error.ToString();
    // The progress range must be exactly 7 + 4 and the run must end at it; the four matches the
    // four entries of the placed bundle source, as listed in the fresh-install test.
    EXPECT_EQ(7 + 4, page.max_);
    EXPECT_EQ(page.max_, page.pos_);

    EXPECT_EQ("database", ReadFile(to + "Korvid_bu" + date + "_3.db"));
    EXPECT_EQ("settings", ReadFile(to + "Korvid_bu" + date + ".xml"));
    EXPECT_EQ("backup 1", ReadFile(to + "Korvid_bu" + date + ".db"));
    // The database and settings file are moved away, not copied: neither original name remains.
    EXPECT_FALSE(Exists(to + ".Korvid.db"));
    EXPECT_FALSE(Exists(to + ".Korvid.xml"));
    EXPECT_EQ("new program", ReadFile(to + "Korvid.app/Contents/MacOS/Korvid"));
    // access with X_OK confirms the copied executable kept its execute bit.
    EXPECT_EQ(0, ::access((to + "Korvid.app/Contents/MacOS/Korvid").c_str(), X_OK));
    EXPECT_EQ("<plist/>", ReadFile(to + "Korvid.app/Contents/Info.plist"));
    EXPECT_EQ("read me", ReadFile(to + "ReadMe.txt"));
    char link[256] = {};
    // readlink does not terminate its output, so the buffer is zeroed and one byte is kept free. A
    // positive length shows the entry is still a link and not a copy of its target.
    ASSERT_GT(::readlink((to + "Korvid.app/Current").c_str(), link, sizeof link - 1), 0);
    EXPECT_STREQ("Contents/MacOS/Korvid", link);
    // The alias on the desktop leads to the installed bundle.
    EXPECT_EQ("new program", ReadFile(t.home.Path() + "/Desktop/Korvid/Contents/MacOS/Korvid"));
    // The pack itself is still installed next to the program.
    t.ExpectInstalled(StandardPack());
}

// With no prior edition nothing is backed up, and only the four source entries land in a
// destination given without a trailing slash. aliasFlag stays unset, so no alias appears even
// though Desktop exists.
TEST(MainProgramTest, FreshInstallNeedsNoBackupAndNoAliasWhenNotAsked)
{
    CInstallerTest t;
    t.Load(StandardPack());
    PlaceMainProgram(t);
    MakeFolders(t.home.Path() + "/Desktop");
    std::string to = t.temp / "apps/Korvid";
    t.application.installMainProgram = true;
    t.application.mainProgramDestination = CFString(to);
    CFakePage page;
    ASSERT_TRUE(t.Install(page));
    EXPECT_EQ((std::vector<std::string>{"Korvid.app/Contents/Info.plist", "Korvid.app/Contents/MacOS/Korvid",
                                        "Korvid.app/Current", "ReadMe.txt"}),
              ListFiles(to));
    EXPECT_FALSE(Exists(t.home.Path() + "/Desktop/Korvid"));
}

// No bundle source is placed, so Install fails with message 34. The pack's own destination stays
// empty, showing the source is checked before any copying starts.
TEST(MainProgramTest, MissingSourceFailsBeforeAnyFileIsWritten)
{
    CInstallerTest t;
    t.Load(StandardPack());
    t.application.installMainProgram = true;
    t.application.mainProgramDestination = CFString(t.temp / "apps/Korvid");
    CFakePage page;
    CFString error;
    EXPECT_FALSE(t.Install(page, error));
    EXPECT_EQ(Message(34), error);
    EXPECT_TRUE(ListFiles(t.destination).empty());
}

namespace {

// The bundle's executable folder cannot be opened (as root no permission can
// shut a folder, so the call stands in for it).
DIR* OpenAllButMacOS(const char* path)
{
    const std::string folder = path;
    const std::string refused = "/Contents/MacOS/";
    // Matches only paths ending in "/Contents/MacOS/" with the trailing slash, while the expected
    // message names the folder without one; the run still fails here, so the installer opens
    // folders with the slash appended.
    if (folder.size() >= refused.size() && folder.compare(folder.size() - refused.size(), refused.size(), refused) == 0) {
        // errno is set to EACCES as a refused opendir would set it, and nullptr is returned.
        errno = EACCES;
        return nullptr;
    }
    // All other folders open normally.
    return ::opendir(path);
}

} // namespace

TEST(MainProgramTest, AnUnreadableSourceFolderFailsTheRunAndKeepsTheOldProgram)
{
    CInstallerTest t;
    t.Load(StandardPack());
    PlaceMainProgram(t);
    std::string to = PlaceOldProgram(t, "apps/Korvid/");
    // The old plist gets its own content, so the checks can tell the old bundle from a half-copied
    // new one.
    WriteFile(to + "Korvid.app/Contents/Info.plist", "old plist");
    // Replacing openFolderFunction makes only the source's MacOS folder fail to open.
    t.application.openFolderFunction = &OpenAllButMacOS;
    CFakePage page;
    CFString error;
    EXPECT_FALSE(t.Install(page, error));
    EXPECT_EQ(Message(35, t.temp / "data/Installer/Korvid/Korvid.app/Contents/MacOS"), error);
    // After the failure the destination holds exactly the old files with their old content. No
    // backup was taken, the database stays in place, and the pack destination stays empty.
    EXPECT_EQ((std::vector<std::string>{".Korvid.db", "Korvid.app/Contents/Info.plist", "Korvid.app/Contents/MacOS/Korvid"}),
              ListFiles(to));
    EXPECT_EQ("old program", ReadFile(to + "Korvid.app/Contents/MacOS/Korvid"));
    EXPECT_EQ("old plist", ReadFile(to + "Korvid.app/Contents/Info.plist"));
    EXPECT_TRUE(ListFiles(t.destination).empty());
}

namespace {

// One Common.xml scenario, named for SCOPED_TRACE; destination is what soundDestination is set to
// before the run.
struct XmlCase {
    const char* name;
    const char* before; // null: no file
    const char* destination;
    const char* after;  // null: the file stays as it was
};

} // namespace

TEST(MainProgramTest, CommonXmlRegistersTheSoundFolderOnce)
{
    // A new file gets the XML declaration and two-space indentation. SoundRoot is added only when
    // a folder named soundroot, in any letter case, is an ancestor of the path. New entries go
    // after existing ones, with &, quotes, < and > escaped. A path already listed is matched
    // ignoring letter case and a trailing slash, and an unparsable file is left as it was while
    // the run still succeeds.
    const XmlCase cases[] = {
        {"new file, below soundroot", nullptr, "/Users/a/soundroot/Pack",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n  <NewFolders>\n"
         "    <NewFolder Path=\"/Users/a/soundroot/Pack\" SoundRoot=\"/Users/a/soundroot\"/>\n  </NewFolders>\n</Settings>\n"},
        {"no soundroot parent", "<Settings><Other x=\"1\"/></Settings>", "/Users/a/Samples/Pack/",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n  <Other x=\"1\"/>\n  <NewFolders>\n"
         "    <NewFolder Path=\"/Users/a/Samples/Pack/\"/>\n  </NewFolders>\n</Settings>\n"},
        {"appended after others, special characters escaped",
         "<Settings><NewFolders><NewFolder Path=\"/x\"/></NewFolders></Settings>", "/Users/a/SoundRoot/R&B \"<1>\"",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n  <NewFolders>\n    <NewFolder Path=\"/x\"/>\n"
         "    <NewFolder Path=\"/Users/a/SoundRoot/R&amp;B &quot;&lt;1&gt;&quot;\" SoundRoot=\"/Users/a/SoundRoot\"/>\n"
         "  </NewFolders>\n</Settings>\n"},
        {"already there in another case with a slash",
         "<Settings><NewFolders><NewFolder Path=\"/USERS/A/soundroot/pack/\"/></NewFolders></Settings>",
         "/Users/a/soundroot/Pack", nullptr},
        {"damaged file", "<Settings><NewFolders>", "/Users/a/soundroot/Pack", nullptr},
    };
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh CInstallerTest per case keeps each case's home folder and Common.xml apart.
        CInstallerTest t;
        t.Load(StandardPack());
        std::string xml = Documents(t) + "Common.xml";
        MakeFolders(Documents(t));
        if (c.before) WriteFile(xml, c.before);
        // A chosen format without files: the folder is registered, nothing is written.
        t.application.installAll = false;
        t.application.soundPaths[1] = CFString("Nothing/");
        t.application.SetSoundSelected(1, true);
        // The destination is stored as typed, so its trailing slash and special characters reach
        // Common.xml unchanged.
        t.application.soundDestination = CFString(c.destination);
        CFakePage page;
        CFString error;
        ASSERT_TRUE(t.Install(page, error)) << error.ToString();
        // When after is null, the file must still equal before byte for byte.
        EXPECT_EQ(c.after ? c.after : c.before, ReadFile(xml));
    }
}

TEST(MainProgramTest, CommonXmlNeedsTheDocumentFolderUnlessTheProgramIsInstalled)
{
    // In the first run the Music folder exists but the document folder does not; without the main
    // program the installer creates neither that folder nor Common.xml.
    CInstallerTest t;
    t.Load(StandardPack());
    MakeFolders(t.home.Path() + "/Music");
    CFakePage page;
    ASSERT_TRUE(t.Install(page));
    EXPECT_FALSE(Exists(Documents(t)));

    PlaceMainProgram(t);
    t.application.installMainProgram = true;
    t.application.mainProgramDestination = CFString(t.temp / "apps/Korvid");
    // The second run meets the pack files the first one wrote, so answers to the overwrite
    // questions are queued in advance.
    page.answers.assign(7, OVERWRITE_YES_TO_ALL);
    ASSERT_TRUE(t.Install(page));
    // With the main program installed, the document folder is created and Common.xml names the
    // pack destination.
    EXPECT_NE(std::string::npos, ReadFile(Documents(t) + "Common.xml").find(t.destination));
}
