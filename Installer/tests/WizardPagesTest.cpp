/*
 * Drives the installer wizard's pages, either through scripts run by CWizardTest or directly
 * through a CWizard built over a fake host, and checks what each page shows and does. Scripts
 * click controls, type into fields, answer questions and overwrite panels, and close or quit. A
 * callback passed to Run checks the wizard's state, and the transcript Run returns records
 * queries, errors and termination. Tests that must act while the install worker is busy build
 * CRunningWizard, slow the worker's writes with SlowWrite, and let CFakeHost answer the quit
 * question from a callback while they poll progress.
 */
#include "WizardTestSupport.h"

#include "Link.h"
#include "Strings.h"
#include "Wizard.h"
#include "WizardScript.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

// From the language page to the formats page, the pack beside the program.
const std::string TO_FORMATS = "click next\nclick next\nclick radioGroup 0\nclick next\n";
// Moves on past the formats page with the defaults, types ${TEMP}/dest as the sound destination,
// and goes on to the progress page, where the install starts.
const std::string TO_PROGRESS = TO_FORMATS + "click next\ntype dirEdit1 ${TEMP}/dest\nclick next\n";

// Renders a matrix as its cell captions joined by |, each followed by " on" when ticked and "
// disabled" when locked, for example "WAV on disabled|AIFF".
std::string Cells(const CControl& matrix)
{
    std::string text;
    for (const CControl& cell : matrix.cells)
        text += (text.empty() ? "" : "|") + cell.caption.ToString() + (cell.on ? " on" : "") + (cell.enabled ? "" : " disabled");
    return text;
}

// A host for tests that act while a question is open.
class CFakeHost : public IWizardHost {
public:
    // Without onQuery, every question is answered No.
    bool Query(const CFString&) override { return onQuery ? onQuery() : false; }
    // Error and FatalAlert share one list, so a test can check that an error was shown exactly
    // once, whichever way it came.
    void Error(const CFString& text) override { errors.push_back(text.ToString()); }
    void FatalAlert(const CFString& text) override { errors.push_back(text.ToString()); }
    bool ChooseFolder(const CFString&, CFString&) override { return false; }
    // Counts each overwrite panel shown and always answers Yes to All.
    OverwriteAnswer RunOverwrite(COverwritePanel&) override
    {
        ++panels;
        return OVERWRITE_YES_TO_ALL;
    }
    // Timers do nothing; the tests drive the installing page with Tick themselves.
    void StartTimer(double) override {}
    void StopTimer() override {}
    void Terminate() override { ++terminations; }
    CFString BundleVersion() override { return "1.0"; }

    std::function<bool()> onQuery;
    std::vector<std::string> errors;
    int panels = 0;
    int terminations = 0;
};

// The wizard over the test's application, on the progress page of a run into t.destination.
struct CRunningWizard {
    // host is declared before wizard, so it is constructed first and is ready when the wizard
    // takes it.
    explicit CRunningWizard(CWizardTest& t) : wizard(t.application, host)
    {
        std::vector<CPage*> pages = wizard.Pages();
        windows.resize(pages.size());
        // Every page gets a model window before any page is shown.
        for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetWindow(windows[i]);
        strings.Load(LANG_EN);
        // Strings and the setting file are loaded here in place of the earlier pages. The wizard
        // then jumps through destinations to installing and starts the worker.
        t.application.LoadSetting(CFString(t.data + "/ifc.dat"));
        t.application.soundDestination = CFString(t.destination);
        wizard.Show(wizard.destinations);
        wizard.Show(wizard.installing);
        wizard.installing.BeginInstall();
    }
    // Stopping the worker in the destructor keeps it from outliving the wizard and the test's
    // folders.
    ~CRunningWizard() { wizard.installing.StopInstall(); }
    void TickToEnd()
    {
        // Ticks until the installing page hands over to another page; the short sleep gives the
        // worker time between ticks.
        while (wizard.Current() == &wizard.installing) {
            wizard.installing.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    CFakeHost host;
    CWizard wizard;
    std::vector<CModelWindow> windows;
};

// Holds every write for 15 ms, so a run lasts long enough for a test to act in the middle of it.
ssize_t SlowWrite(int fd, const void* data, size_t size)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    return ::write(fd, data, size);
}

} // namespace

// Each script starts on the formats page, and the expected strings follow Cells' format. Both
// matrices must be disabled exactly while All is ticked.
TEST(WizardPagesTest, FormatMatrixFollowsAllThePairsAndTheStoredChoices)
{
    struct Case {
        const char* clicks;
        const char* sounds;
        const char* patches;
        bool all;
    } cases[] = {
        {"", "WAV on|AIFF on", "EXS24 on", true},
        {"click installAllCheck\n", "WAV|AIFF", "EXS24", false},
        // A ticked patch ticks and locks the sound format it needs.
        {"click installAllCheck\nclick patchMetrics 0\n", "WAV on disabled|AIFF", "EXS24 on", false},
        {"click installAllCheck\nclick patchMetrics 0\nclick patchMetrics 0\n", "WAV|AIFF", "EXS24", false},
        // Unticking the patch shows the sound format's own stored choice again.
        {"click installAllCheck\nclick soundMetrics 0\nclick patchMetrics 0\nclick patchMetrics 0\n", "WAV on|AIFF", "EXS24", false},
        // All ticks everything; unticking All brings the single choices back.
        {"click installAllCheck\nclick soundMetrics 1\nclick installAllCheck\n", "WAV on|AIFF on", "EXS24 on", true},
        {"click installAllCheck\nclick soundMetrics 1\nclick installAllCheck\nclick installAllCheck\n", "WAV|AIFF on", "EXS24", false},
        // Stored choices come back when the page is shown again.
        {"click installAllCheck\nclick patchMetrics 0\nclick soundMetrics 1\nclick next\nclick back\n", "WAV on disabled|AIFF on", "EXS24 on", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        CWizardTest t;
        std::string transcript = t.Run(TO_FORMATS + c.clicks, [&](CWizard& w) {
            EXPECT_EQ(c.sounds, Cells(w.formats.Control("soundMetrics")));
            EXPECT_EQ(c.patches, Cells(w.formats.Control("patchMetrics")));
            EXPECT_EQ(!c.all, w.formats.Control("soundMetrics").enabled);
            EXPECT_EQ(!c.all, w.formats.Control("patchMetrics").enabled);
        });
        // A script error in the transcript means a click the page refused.
        EXPECT_EQ(std::string::npos, transcript.find("script error")) << transcript;
    }
}

TEST(WizardPagesTest, DestinationLayoutFollowsWhatIsInstalled)
{
    // With both pack and program, each part has its own box. With only one, its box moves up to 75
    // and the other goes to HIDDEN_TOP, with its edit field and button disabled.
    struct Case {
        bool pack, program;
        double box1, box2, note;
        const char *title1, *title2;
        bool edit1, edit2;
    } cases[] = {
        {true, true, 180, 75, 270, "Install Location for Sound File", "Install Location for KORVID", true, true},
        {true, false, 75, HIDDEN_TOP, 175, "Destination Folder", "", true, false},
        {false, true, HIDDEN_TOP, 75, HIDDEN_TOP, "", "Destination Folder", false, true},
        // Nothing to install: the page keeps its layout.
        {false, false, 180, 75, 270, "", "", true, true},
    };
    for (const Case& c : cases) {
        // The trace label is the two flags written as 0 or 1.
        SCOPED_TRACE(std::to_string(c.pack) + std::to_string(c.program));
        CWizardTest t;
        CFakeHost host;
        CWizard wizard(t.application, host);
        CModelWindow window;
        wizard.destinations.SetWindow(window);
        t.Load(StandardPack());
        t.application.installAll = c.pack;
        t.application.installMainProgram = c.program;
        wizard.Show(wizard.destinations);
        CDestinationsPage& page = wizard.destinations;
        EXPECT_EQ(c.box1, page.Control("dirBox1").y);
        EXPECT_EQ(c.box2, page.Control("dirBox2").y);
        EXPECT_EQ(c.note, page.Control("noteBox").y);
        EXPECT_EQ(c.title1, page.Control("dirBox1").caption.ToString());
        EXPECT_EQ(c.title2, page.Control("dirBox2").caption.ToString());
        EXPECT_EQ(c.edit1, page.Control("dirEdit1").enabled);
        EXPECT_EQ(c.edit1, page.Control("dirButton1").enabled);
        EXPECT_EQ(c.edit2, page.Control("dirEdit2").enabled);
        EXPECT_EQ(c.edit2, page.Control("dirButton2").enabled);
    }
}

TEST(WizardPagesTest, TypedDestinationsAreCheckedAndCompleted)
{
    // A leading ~ expands to the home folder, and soundroot/Pack is appended unless the path
    // already ends in a soundroot folder of any letter case, whose trailing slash is then dropped.
    // Relative or blank input is refused with its message and the page stays, as it also does when
    // a file named blocker stands in the way of the folders.
    struct Case {
        const char* typed;
        const char* error;
        std::string destination;
    } cases[] = {
        {"~/Music/Packs", "", "home/Music/Packs/soundroot/Pack"},
        {"Packs", "Please enter the full directory of the destination folder.", ""},
        {"  ", "Please select the folder you want to install files.", ""},
        {"${TEMP}/given/SOUNDROOT/pack/", "", "given/SOUNDROOT/pack"},
        {"${TEMP}/blocker/inside", "Failed to create ${TEMP}/blocker/inside/soundroot/Pack.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CWizardTest t;
        // blocker is a plain file, so creating folders under it must fail.
        WriteFile(t.temp / "blocker", "a file where a folder belongs");
        std::string transcript = t.Run(TO_FORMATS + "click next\ntype dirEdit1 " + c.typed + "\nclick next\n", [&](CWizard& w) {
            // A refused destination leaves the wizard on Destinations; an accepted one moves to
            // Progress with soundDestination set to the completed path under the test folder.
            EXPECT_EQ(c.destination.empty() ? "Destinations" : "Progress", std::string(w.Current()->Name()));
            if (!c.destination.empty()) {
                EXPECT_EQ(t.temp / c.destination, w.app.soundDestination.ToString());
            }
        });
        std::vector<std::string> errors = LinesWith(transcript, "error");
        // Exactly the expected error line appears, or none when the input is accepted.
        EXPECT_EQ(*c.error ? std::vector<std::string>{std::string("error \"") + c.error + "\""} : std::vector<std::string>(), errors);
    }
}

TEST(WizardPagesTest, MainProgramAlreadyThereAsksBeforeOverwriting)
{
    // An existing bundle in the chosen program folder raises the overwrite question once. No keeps
    // the page, Yes goes on to Progress, and the callback stops the started worker.
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        CWizardTest t;
        t.application.installMainProgram = true;
        MakeFolders(t.temp / "apps/Korvid.app");
        std::string transcript = t.Run(TO_FORMATS + "click next\ntype dirEdit2 ${TEMP}/apps\nanswer " + answer + "\nclick next\n",
                                       [&](CWizard& w) {
                                           EXPECT_EQ(answer == std::string("yes") ? "Progress" : "Destinations", std::string(w.Current()->Name()));
                                           w.installing.StopInstall();
                                       });
        EXPECT_EQ(1u, LinesWith(transcript, "query \"KORVID has already been installed.\\nOverwrite?\"").size()) << transcript;
    }
}

TEST(WizardPagesTest, OverwriteAnswersReachTheWorker)
{
    // Two old files exist, loop.wav met first and snare.wav second, so the presses answer them in
    // that order. Yes then No replaces only loop.wav, Yes to All covers both, closing the panel
    // counts as No, and Abort followed by Yes to the quit question ends the run unfinished.
    struct Case {
        const char* presses;
        const char* loop;
        const char* snare;
        const char* heading;
    } cases[] = {
        {"overwrite yesButton\noverwrite noButton\n", "new", "old", "\"Test Pack\" has been successfully installed."},
        {"overwrite yesToAllButton\n", "new", "new", "\"Test Pack\" has been successfully installed."},
        {"overwrite noButton\noverwrite yesButton\n", "old", "new", "\"Test Pack\" has been successfully installed."},
        // The panel's close button means No.
        {"overwrite close\noverwrite close\n", "old", "old", "\"Test Pack\" has been successfully installed."},
        {"overwrite abortButton\nanswer yes\n", "old", "old", "Installation is not completed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        CWizardTest t;
        MakeFolders(t.destination + "WAV/Drums");
        WriteFile(t.destination + "WAV/loop.wav", "old");
        WriteFile(t.destination + "WAV/Drums/snare.wav", "old");
        std::string transcript = t.Run(TO_PROGRESS + c.presses + "run\n", [&](CWizard& w) {
            EXPECT_EQ(c.heading, w.complete.Control("label1").caption.ToString());
        });
        EXPECT_EQ(std::string::npos, transcript.find("script error")) << transcript;
        // A file counts as new as soon as its content differs from "old".
        auto state = [](const std::string& path) { return ReadFile(path) == "old" ? "old" : "new"; };
        EXPECT_EQ(c.loop, state(t.destination + "WAV/loop.wav"));
        EXPECT_EQ(c.snare, state(t.destination + "WAV/Drums/snare.wav"));
    }
}

TEST(WizardPagesTest, QuitQuestionPausesTheWorkerAndNoLetsItGoOn)
{
    CWizardTest t;
    t.application.writeFunction = &SlowWrite;
    CRunningWizard r(t);
    // The sleep lets the slow worker get going before the question is asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    int before = -1, after = -2;
    // While the quit question is open, progress is sampled twice, 150 ms apart; with every write
    // taking 15 ms, a worker that kept running would move in between.
    r.host.onQuery = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        before = r.wizard.progress.Poll().pos;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        after = r.wizard.progress.Poll().pos;
        // Answering No keeps the wizard on the installing page and lets the worker finish.
        return false;
    };
    r.wizard.installing.Next();
    EXPECT_EQ(before, after);
    EXPECT_LT(after, 7);
    EXPECT_EQ(&r.wizard.installing, r.wizard.Current());
    r.TickToEnd();
    EXPECT_EQ("\"Test Pack\" has been successfully installed.", r.wizard.complete.Control("label1").caption.ToString());
    t.ExpectInstalled(StandardPack());
}

TEST(WizardPagesTest, YesWhileAQuestionIsPendingShowsTheAbortPageWithoutThePanel)
{
    CWizardTest t;
    MakeFolders(t.destination + "WAV");
    WriteFile(t.destination + "WAV/loop.wav", "old");
    CRunningWizard r(t);
    while (!r.wizard.progress.QuestionPending()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    r.host.onQuery = [] { return true; };
    // Yes to the quit question must abort without showing the pending overwrite panel or any
    // error. The old file keeps its content and nothing else is written.
    r.wizard.installing.Next();
    EXPECT_EQ(0, r.host.panels);
    EXPECT_TRUE(r.host.errors.empty());
    EXPECT_EQ(&r.wizard.complete, r.wizard.Current());
    EXPECT_EQ("Installation is not completed.", r.wizard.complete.Control("label1").caption.ToString());
    // The open-folder option is hidden on the abort page.
    EXPECT_FALSE(r.wizard.complete.Control("openSamplePackFolderCheck").visible);
    EXPECT_EQ("old", ReadFile(t.destination + "WAV/loop.wav"));
    EXPECT_EQ(std::vector<std::string>{"WAV/loop.wav"}, ListFiles(t.destination));
}

TEST(WizardPagesTest, FailedRunShowsItsErrorOnceThenTheAbortPage)
{
    CWizardTest t;
    MakeFolders(t.destination);
    // A file named WAV blocks the folder the pack needs, so the run fails when it tries to create
    // that folder.
    WriteFile(t.destination + "WAV", "a file where a folder belongs");
    CRunningWizard r(t);
    r.TickToEnd();
    // The error reaches the host exactly once, naming the folder with a trailing slash, and the
    // abort heading follows.
    EXPECT_EQ(std::vector<std::string>{Message(20, t.destination + "WAV/").ToString()}, r.host.errors);
    EXPECT_EQ("Installation is not completed.", r.wizard.complete.Control("label1").caption.ToString());
}

TEST(WizardPagesTest, QuitFromThePagesEndsOrShowsTheAbortPage)
{
    // Depending on the page, close either terminates at once or asks the quit question. No keeps
    // the wizard, Yes shows the abort page, and next on that page terminates.
    struct Case {
        std::string script;
        const char* endsWith;
    } cases[] = {
        {"close\n", "terminate\n"},
        {"click radioGroup 1\nclick next\nanswer yes\nclose\n", "terminate\n"},
        {"click next\nanswer no\nclose\n", "query \"Are you sure you want to quit?\" -> no\n"},
        {"click next\nanswer yes\nclose\n", "openQuindLaneCheck: \"Open QUINDLANE in the default browser.\" hidden on\n"},
        {TO_FORMATS + "answer yes\nclose\nclick next\n", "> click next\nterminate\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The constructor flag is false only for the script that picks radioGroup 1.
        CWizardTest t(c.script.find("radioGroup 1") == std::string::npos);
        std::string transcript = t.Run(c.script);
        ASSERT_GE(transcript.size(), std::string(c.endsWith).size());
        // Only the transcript's tail is compared, so the steps before it may vary.
        EXPECT_EQ(c.endsWith, transcript.substr(transcript.size() - std::string(c.endsWith).size())) << transcript;
    }
}

TEST(WizardPagesTest, LinksOpenTheirAddressOnOneClickOnly)
{
    // Once set as the workspace, the recorder reads no script and writes each opened address to
    // opened.
    std::istringstream none;
    std::ostringstream opened;
    CWizardScript recorder(none, opened);
    SetWorkspace(&recorder);
    struct Case {
        const char* url;
        std::vector<int> clicks;
        int opens;
    } cases[] = {
        {"http://example.test/korvid", {1}, 1},
        // A double click: the first click opens, the second nothing more.
        {"http://example.test/korvid", {1, 2}, 1},
        {"http://example.test/korvid", {1, 1}, 2},
        {"", {1}, 0},
    };
    for (const Case& c : cases) {
        opened.str("");
        CLink link;
        link.url = c.url;
        // MouseUp's argument is the click count: 1 opens the address, 2 (the second half of a
        // double click) does not, and an empty url never opens.
        for (int count : c.clicks) link.MouseUp(count);
        EXPECT_EQ(c.opens, static_cast<int>(LinesWith(opened.str(), "open url").size())) << c.url;
    }
    // The underline appears on hover only while showUnderline is left on, and goes again when the
    // mouse leaves.
    CLink quiet;
    quiet.showUnderline = false;
    quiet.MouseEntered();
    EXPECT_FALSE(quiet.underlined);
    CLink loud;
    loud.MouseEntered();
    EXPECT_TRUE(loud.underlined);
    loud.MouseExited();
    EXPECT_FALSE(loud.underlined);
    // The workspace is reset, so later tests do not write to this recorder's streams.
    SetWorkspace(nullptr);
}

TEST(WizardPagesTest, LicenceTextComesFromTheFileBesideTheSettingFile)
{
    for (bool present : {true, false}) {
        CWizardTest t;
        // Removing License.txt from the data folder leaves the licence memo empty instead of
        // failing.
        if (!present) ::unlink((t.data + "/License.txt").c_str());
        t.Run("click next\nclick next\n", [&](CWizard& w) {
            // The file's text, non-ASCII bytes included, reaches the memo unchanged.
            EXPECT_EQ(present ? "Terms of use\nSecond line \xE2\x80\x94 UTF-8" : "", w.eula.Control("eulaMemo").caption.ToString());
        });
    }
}

TEST(WizardPagesTest, QuittingFromTheMenuStopsTheWorkerFirst)
{
    CWizardTest t;
    t.application.writeFunction = &SlowWrite;
    // The sleep lets the slow worker start writing before quit is chosen from the menu.
    std::string transcript = t.Run(TO_PROGRESS + "sleep 30\nquit\n", [&](CWizard& w) {
        // By the time the callback runs, the worker has stopped and its state reads done,
        // unsuccessful and without an error, so a quit is not reported as a failure.
        EXPECT_FALSE(w.installing.Running());
        CInstallProgress::State state = w.progress.Poll();
        EXPECT_TRUE(state.done);
        EXPECT_FALSE(state.success);
        EXPECT_EQ(CFString(), state.error);
    });
    // quit must come before terminate, and terminate must appear at all.
    size_t quit = transcript.find("> quit\n"), end = transcript.find("\nterminate\n");
    EXPECT_LT(quit, end);
    EXPECT_NE(std::string::npos, end);
    EXPECT_LT(ListFiles(t.destination).size(), 7u);
}

TEST(WizardPagesTest, ScriptsReachOnlyWhatAUserCouldClick)
{
    // Scripts may click only what is enabled. The program's check box and soundMetrics are locked
    // while All is ticked, a sound row locked by a ticked patch refuses clicks, and unticking All
    // unlocks the check box.
    struct Case {
        const char* clicks;
        const char* error;
    } cases[] = {
        {"click korvidCheck\n", "script error: korvidCheck cannot be clicked\n"},
        {"click soundMetrics 0\n", "script error: soundMetrics cannot be clicked\n"},
        {"click installAllCheck\nclick patchMetrics 0\nclick soundMetrics 0\n", "script error: soundMetrics row cannot be clicked\n"},
        {"click installAllCheck\nclick korvidCheck\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        CWizardTest t;
        std::string transcript = t.Run(TO_FORMATS + c.clicks);
        std::vector<std::string> errors = LinesWith(transcript, "script error");
        // An expected error must be the only script error and must match it line for line.
        EXPECT_EQ(*c.error ? 1u : 0u, errors.size());
        if (*c.error) {
            EXPECT_EQ(c.error, errors[0] + "\n");
        }
    }
}
