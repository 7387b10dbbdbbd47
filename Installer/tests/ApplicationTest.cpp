/*
 * Checks CApplication's path rules, when it offers the main program, its bounds-checked list
 * accessors, how the window passes from one page to the next, and the default sound destination
 * chosen from the system version. The shared fixtures point HOME and environment variables at
 * temporary folders, so results don't depend on the machine running the tests. A fake page writes
 * each window call into a log string, so the order of setup, centering, framing and closing can be
 * compared as text.
 */
#include "InstallerTestSupport.h"

#include "Strings.h"
#include "Util.h"

#include <unistd.h>

#include <gtest/gtest.h>

TEST(ApplicationTest, AddFixedInstallPathIsASuffixTest)
{
    CApplication a;
    a.fixedInstallPath = CFString("soundroot/Pack");
    // fixedInstallPath is appended once, with a single separating slash whether or not the chosen
    // folder ends in one.
    EXPECT_EQ(CFString("/Users/a/Sounds/soundroot/Pack"), a.AddFixedInstallPath(CFString("/Users/a/Sounds")));
    EXPECT_EQ(CFString("/Users/a/Sounds/soundroot/Pack"), a.AddFixedInstallPath(CFString("/Users/a/Sounds/")));
    // A folder that already ends with the fixed path, even in other letter case, comes back
    // unchanged, trailing slash included.
    EXPECT_EQ(CFString("/Users/a/SOUNDROOT/pack/"), a.AddFixedInstallPath(CFString("/Users/a/SOUNDROOT/pack/")));
    // The match is a plain text suffix rather than a folder border: mysoundroot/Pack counts as
    // already ending in soundroot/Pack.
    EXPECT_EQ(CFString("/x/mysoundroot/Pack"), a.AddFixedInstallPath(CFString("/x/mysoundroot/Pack")));
}

TEST(ApplicationTest, MainProgramIsOfferedUnlessItsDocumentsExist)
{
    CTempFolder temp;
    CHomeFolder home(temp / "home");
    EXPECT_TRUE(CApplication().installMainProgram);
    // With no Music folder under HOME the document folder is reported empty.
    EXPECT_EQ(CFString(), GetKorvidDocumentDir());
    MakeFolders(home.Path() + "/Music");
    // Once Music exists the document path is given even though its Korvid folder doesn't exist
    // yet.
    EXPECT_EQ(CFString(home.Path() + "/Music/teskano/Korvid"), GetKorvidDocumentDir());
    // The parent folders alone don't count; only the Korvid folder itself turns the main program
    // off.
    EXPECT_TRUE(CApplication().installMainProgram);
    MakeFolders(home.Path() + "/Music/teskano/Korvid");
    CApplication a;
    // With the documents present the main program is dropped, while install-all, the alias flag
    // and the default program destination keep their values.
    EXPECT_FALSE(a.installMainProgram);
    EXPECT_TRUE(a.installAll);
    EXPECT_TRUE(a.aliasFlag);
    EXPECT_EQ(CFString("/Applications/QuindLane/Korvid"), a.mainProgramDestination);
}

TEST(ApplicationTest, DefaultSettingFileIsTwoFoldersAboveTheBundle)
{
    CApplication a;
    a.bundlePath = CFString("/Volumes/Pack/Installer/VeltoInstaller.app");
    // Two levels up from the bundle: out of VeltoInstaller.app, out of Installer, to the volume
    // root, where ifc.dat is looked for.
    EXPECT_EQ(CFString("/Volumes/Pack/ifc.dat"), a.GetDefaultDatName());
}

TEST(ApplicationTest, AccessorsRefuseIndexesBeyondTheirLists)
{
    CApplication a;
    a.soundNumbers = {CFString("#1")};
    a.soundNames = {CFString("WAV")};
    a.soundSelected = {false};
    a.SetSoundSelected(0, true);
    EXPECT_TRUE(a.SoundSelected(0));
    EXPECT_THROW(a.SoundNumber(1), std::out_of_range);
    EXPECT_THROW(a.SetSoundSelected(1, true), std::out_of_range);
    // No patch lists were filled, so even index 0 is out of range.
    EXPECT_THROW(a.PatchName(0), std::out_of_range);
    EXPECT_THROW(a.PatchSelected(0), std::out_of_range);
    // A negative index is refused the same way as one that is too large.
    EXPECT_THROW(a.SetPatchSelected(-1, true), std::out_of_range);
}

namespace {

// Keeps a frame and logs every call except Frame, so a test can check which window calls happened
// and in what order.
class CFakeWindow : public IPageWindow {
public:
    PageFrame Frame() const override { return frame; }
    void SetFrame(const PageFrame& f) override { frame = f; log += "frame;"; }
    void MakeKeyAndOrderFront() override { log += "front;"; }
    void Close() override { log += "close;"; }
    void Center() override { log += "center;"; }

    PageFrame frame{0, 0, 100, 100};
    std::string log;
};

// A page whose Setup and window calls all land in one log.
class CFakePageModel : public CBasePage {
public:
    void Setup() override { window.log += "setup;"; }
    IPageWindow& Window() override { return window; }
    CFakeWindow window;
};

} // namespace

TEST(ApplicationTest, PageSwitchKeepsTheWindowsFrame)
{
    CApplication a;
    CFakePageModel first, second;
    a.SetCurrentController(first);
    // The first page has no window to take over, so it is set up and centered.
    EXPECT_EQ("setup;center;", first.window.log);
    EXPECT_EQ(&first, a.CurrentController());

    first.window.frame = {40, 50, 600, 420};
    // The second page takes the first window's frame and comes to the front; the first window is
    // then closed rather than centered again.
    a.SetCurrentController(second);
    EXPECT_EQ("setup;frame;front;", second.window.log);
    EXPECT_EQ("setup;center;close;", first.window.log);
    EXPECT_EQ(600, second.window.frame.width);
    EXPECT_EQ(50, second.window.frame.y);
    EXPECT_EQ(&second, a.CurrentController());
}

// Mac OS X 10.7 and later install below the home folder; a system without the
// version file reports the one the programs target, a later one.
TEST(ApplicationTest, DefaultSoundDestinationFollowsTheSystemVersion)
{
    CTempFolder temp;
    // The setting file comes from the standard pack; only the system version changes between
    // cases.
    packgen::Write(StandardPack(), temp / "data");
    const std::string plist = temp / "SystemVersion.plist";
    struct Case {
        const char* productVersion; // null: no version file
        const char* destination;
    } cases[] = {
        {nullptr, "~/soundroot/Pack"},  {"10.6.8", "/soundroot/Pack"}, {"10.4.11", "/soundroot/Pack"},
        {"10.7.0", "~/soundroot/Pack"}, {"10.15.7", "~/soundroot/Pack"}, {"11.2.3", "~/soundroot/Pack"},
    };
    // The version file is looked up at the path this variable names, so the test controls it.
    CScopedEnvironment version("KORVID_SYSTEM_VERSION_PLIST", plist);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productVersion ? c.productVersion : "no version file");
        ::unlink(plist.c_str());
        if (c.productVersion)
            WriteFile(plist, std::string("<plist><dict><key>ProductVersion</key><string>") + c.productVersion
                                 + "</string></dict></plist>");
        strings.Load(LANG_EN);
        CApplication a;
        a.LoadSetting(CFString(temp / "data/ifc.dat"));
        // 10.15.7 must count as later than 10.7, so the versions are compared by number; as text,
        // "10.15" would sort before "10.7".
        EXPECT_EQ(CFString(c.destination), a.soundDestination);
    }
}
