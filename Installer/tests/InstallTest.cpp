/*
 * Runs installs of generated packs on the calling thread and checks the files left below the
 * destination. It covers which formats and paired formats are chosen, how each overwrite answer
 * acts, that cancelling or a failed write keeps the finished files and leaves old files whole, and
 * that blocked paths are reported with the right message. A write seam, BudgetedWrite, plugged
 * into writeFunction, simulates a full disk or cancels in the middle of a file. CSeamTest's
 * destructor resets the seam's globals to no budget and no hook for later tests.
 */
#include "InstallerTestSupport.h"

#include "Util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string Old(const std::string& name) { return "old contents of " + name; }

// Puts an old file at each relative path below the destination.
void PlaceOldFiles(CInstallerTest& t, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // rfind('/') + 1 keeps the folder part with its slash; a name with no slash gives an empty
        // part, which is the destination itself.
        MakeFolders(t.destination + name.substr(0, name.rfind('/') + 1));
        WriteFile(t.destination + name, Old(name));
    }
}

// Rebuilds a file's expected bytes from its manifest seed and size; an unknown path fails the test
// and gives empty bytes.
std::vector<uint8_t> Expected(const packgen::Pack& pack, const std::string& path)
{
    for (const packgen::Expected& e : packgen::Manifest(pack))
        if (e.path == path) return packgen::FileBytes(e.seed, e.size);
    ADD_FAILURE() << "no such file " << path;
    return {};
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A plain prefix test, so each folder should end with a slash.
bool Under(const std::string& path, std::initializer_list<const char*> folders)
{
    for (const char* folder : folders)
        if (path.compare(0, std::strlen(folder), folder) == 0) return true;
    return false;
}

} // namespace

TEST(InstallTest, ChosenFormatsAndTheirPairs)
{
    CInstallerTest t;
    t.Load(StandardPack());
    t.application.installAll = false;
    // Patch 0 is EXS24, whose record names #1 as its pair, so WAV is installed with it.
    t.application.SetPatchSelected(0, true); // EXS24 needs WAV (#1)
    CFakePage page;
    ASSERT_TRUE(t.Install(page));
    EXPECT_TRUE(t.application.filesToInstall);
    // 5 files: loop.wav, snare.wav and both kicks below WAV, plus kit.exs.
    EXPECT_EQ(5, page.max_);
    t.ExpectInstalled(StandardPack(), [](const std::string& p) { return Under(p, {"WAV/", "Patches/EXS/"}); });
}

TEST(InstallTest, FormatWithEmptyPathTakesEveryFile)
{
    CInstallerTest t;
    packgen::Pack pack = StandardPack();
    // The format's path is root itself, so it covers every folder, Docs included.
    pack.text = "[dir_sound]\nbegin\n" + packgen::Record({"#1", "All", "root\\"}) + "\nend\n";
    t.Load(pack);
    t.application.installAll = false;
    t.application.SetSoundSelected(0, true);
    CFakePage page;
    ASSERT_TRUE(t.Install(page));
    t.ExpectInstalled(pack);
}

TEST(InstallTest, NothingChosenInstallsNothing)
{
    CInstallerTest t;
    t.Load(StandardPack());
    t.application.installAll = false;
    CFakePage page;
    ASSERT_TRUE(t.Install(page));
    // With nothing chosen there is nothing to install, and the progress maximum is set to 0.
    EXPECT_FALSE(t.application.filesToInstall);
    EXPECT_EQ(0, page.max_);
    EXPECT_TRUE(ListFiles(t.destination).empty());
}

TEST(InstallTest, OverwriteAnswers)
{
    const std::vector<std::string> old = {"WAV/loop.wav", "WAV/Drums/snare.wav", "AIFF/pad.aif"};
    struct Case {
        const char* name;
        std::vector<OverwriteAnswer> answers;
        size_t questions;
        std::vector<bool> replaced; // per old file
        bool completes;
    };
    const Case cases[] = {
        {"Yes each time", {OVERWRITE_YES, OVERWRITE_YES, OVERWRITE_YES}, 3, {true, true, true}, true},
        {"No keeps the old file", {OVERWRITE_NO, OVERWRITE_YES, OVERWRITE_NO}, 3, {false, true, false}, true},
        {"Yes to All asks once", {OVERWRITE_YES_TO_ALL}, 1, {true, true, true}, true},
        {"Cancel stops the run", {OVERWRITE_YES, OVERWRITE_CANCEL}, 2, {true, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstallerTest t;
        packgen::Pack pack = StandardPack();
        t.Load(pack);
        PlaceOldFiles(t, old);
        CFakePage page;
        page.answers.assign(c.answers.begin(), c.answers.end());
        CFString error;
        EXPECT_EQ(c.completes, t.Install(page, error));
        // Neither No nor Cancel counts as an error, so the error text stays empty.
        EXPECT_EQ(CFString(), error);
        ASSERT_EQ(c.questions, page.questions.size());
        // Files are asked about in manifest order, so loop.wav always comes first.
        EXPECT_EQ("loop.wav", page.questions[0]);
        for (size_t i = 0; i < old.size(); ++i) {
            std::string now = ReadFile(t.destination + old[i]);
            EXPECT_EQ(c.replaced[i], now != Old(old[i])) << old[i];
            if (c.replaced[i]) {
                EXPECT_EQ(Text(Expected(pack, old[i])), now) << old[i];
            }
        }
        // A No still counts the file on the progress bar.
        if (c.completes) {
            EXPECT_EQ(page.max_, page.pos_);
        }
    }
}

TEST(InstallTest, CancelAtAnyStepKeepsWhatWasDoneAndLeavesNoPartialFile)
{
    const packgen::Pack pack = StandardPack();
    const auto manifest = packgen::Manifest(pack);
    // The steps run up to the last file, so even cancelling at the final step makes the run fail.
    for (int step = 1; step <= static_cast<int>(manifest.size()); ++step) {
        SCOPED_TRACE(step);
        CInstallerTest t;
        t.Load(pack);
        CFakePage page;
        // Setting cancel when the position reaches step must leave exactly the first step-1 files
        // of the manifest, with no trace of the step-th file.
        page.onStep = [&](int pos) { if (pos == step) t.cancel = true; };
        CFString error;
        EXPECT_FALSE(t.Install(page, error));
        EXPECT_EQ(CFString(), error);
        std::vector<std::string> done;
        for (int i = 0; i < step - 1; ++i) done.push_back(manifest[i].path);
        std::sort(done.begin(), done.end());
        EXPECT_EQ(done, ListFiles(t.destination));
    }
}

namespace {

// The write seam: fails with a full disk once the budget is spent, or cancels through a hook.
long g_budget = -1;
std::function<void()> g_onWrite;

// A write larger than the remaining budget fails whole with ENOSPC and writes nothing; otherwise
// the budget drops by its size. A negative budget means no limit.
ssize_t BudgetedWrite(int fd, const void* data, size_t size)
{
    if (g_onWrite) g_onWrite();
    if (g_budget >= 0 && static_cast<long>(size) > g_budget) {
        errno = ENOSPC;
        return -1;
    }
    if (g_budget >= 0) g_budget -= static_cast<long>(size);
    return ::write(fd, data, size);
}

const std::string KICK = "WAV/Drums/Kicks/kick one.wav";

// A loaded standard pack whose kick one.wav (three pieces over two volume borders)
// replaces an old file, written through the seam; the seam is reset afterwards.
struct CSeamTest : CInstallerTest {
    CSeamTest()
    {
        Load(StandardPack());
        PlaceOldFiles(*this, {KICK});
        // Every file write of the install goes through the seam.
        application.writeFunction = &BudgetedWrite;
        page.answers = {OVERWRITE_YES};
    }
    ~CSeamTest()
    {
        g_budget = -1;
        g_onWrite = nullptr;
    }
    CFakePage page;
};

} // namespace

TEST(InstallTest, FailedWriteKeepsTheOldFileAndReportsIt)
{
    CSeamTest t;
    // loop.wav and snare.wav fit; kick one.wav does not.
    g_budget = 20000 + 30000 + 40000;
    CFString error;
    EXPECT_FALSE(t.Install(t.page, error));
    EXPECT_EQ(Message(22, t.destination + KICK), error);
    EXPECT_EQ(Old(KICK), ReadFile(t.destination + KICK));
    // Only the two files that fit and the old kick remain, so no temporary file stayed behind.
    EXPECT_EQ((std::vector<std::string>{KICK, "WAV/Drums/snare.wav", "WAV/loop.wav"}), ListFiles(t.destination));
}

TEST(InstallTest, CancelMidFileKeepsTheOldFile)
{
    CSeamTest t;
    int writes = 0;
    // loop.wav takes one write and snare.wav two; stop after the first of kick one.wav's three.
    g_onWrite = [&] { if (++writes == 4) t.cancel = true; };
    CFString error;
    EXPECT_FALSE(t.Install(t.page, error));
    EXPECT_EQ(CFString(), error);
    EXPECT_EQ(Old(KICK), ReadFile(t.destination + KICK));
    // loop.wav, snare.wav and the old kick one.wav: nothing after the cancelled file was written.
    EXPECT_EQ(3u, ListFiles(t.destination).size());
}

TEST(InstallTest, FolderBlockedByAFileIsReported)
{
    CInstallerTest t;
    t.Load(StandardPack());
    MakeFolders(t.destination);
    WriteFile(t.destination + "WAV", "a file where a folder belongs");
    CFakePage page;
    CFString error;
    EXPECT_FALSE(t.Install(page, error));
    // A file where the WAV folder belongs is reported with message 20, naming the folder with its
    // trailing slash.
    EXPECT_EQ(Message(20, t.destination + "WAV/"), error);
}

TEST(InstallTest, SuspendPausesTheRunUntilReleased)
{
    CInstallerTest t;
    t.Load(StandardPack());
    std::unique_ptr<CMutexHolder> pause;
    std::atomic<int> steps{0};
    CFakePage page;
    page.onStep = [&](int pos) { steps = pos; };
    // Takes the suspend mutex on another thread before the worker starts, the way the main thread
    // holds it.
    pause.reset(new CMutexHolder(t.suspend));
    std::thread worker([&] { CFString error; EXPECT_TRUE(t.Install(page, error)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // After 100 ms no step has happened, because the worker is blocked on the mutex.
    EXPECT_EQ(0, steps.load());
    // Releasing the mutex lets the run finish all 7 steps.
    pause.reset();
    worker.join();
    EXPECT_EQ(7, steps.load());
}

TEST(InstallTest, FolderInPlaceOfAFileIsReportedAndLeavesNoTemporaryFile)
{
    CInstallerTest t;
    t.Load(StandardPack());
    MakeFolders(t.destination + "WAV/loop.wav/inside");
    CFakePage page;
    CFString error;
    EXPECT_FALSE(t.Install(page, error));
    EXPECT_EQ(Message(22, t.destination + "WAV/loop.wav"), error);
    // ListFiles lists only files, so the empty folder in the way doesn't show, while a leftover
    // temporary file would.
    EXPECT_TRUE(ListFiles(t.destination + "WAV").empty());
}
