/*
 * Checks the order of the durability calls an install makes, by swapping fsync, syncfs and rename
 * for recorders through SyncCalls, and checks that a failed flush fails the run. Each recorder
 * appends a line naming the call and its path, then fails with EIO when asked to or makes the real
 * call. CDurabilityTest installs the recorders when it is built and puts the saved calls back when
 * it is destroyed, so recording lasts exactly as long as the fixture.
 */
#include "InstallerTestSupport.h"

#include "FileSync.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_calls;
int g_failSyncfs = 0;
int g_failFsync = 0;

// Reads the path behind fd from /proc/self/fd, which is Linux only; a link that can't be read
// gives an empty string.
std::string PathOf(int fd)
{
    char path[4096] = {};
    ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    std::string text(path, length > 0 ? static_cast<size_t>(length) : 0);
    // A temporary file stands for the target it will replace.
    size_t slash = text.rfind('/');
    std::string name = text.substr(slash + 1);
    // A name such as ".~snare.wav.a.b.part" loses its leading ".~", the ".part" ending and the two
    // dot-separated parts before it, leaving "snare.wav".
    if (name.compare(0, 2, ".~") == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) {
        name = name.substr(2, name.rfind('.', name.rfind('.', name.size() - 6) - 1) - 2);
        return "temporary of " + text.substr(0, slash + 1) + name;
    }
    return text;
}

int RecordFsync(int fd)
{
    g_calls.push_back("fsync " + PathOf(fd));
    if (g_failFsync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int RecordSyncfs(int fd)
{
    g_calls.push_back("syncfs " + PathOf(fd));
    if (g_failSyncfs) {
        errno = EIO;
        return -1;
    }
    return ::syncfs(fd);
}

// Only the target is recorded, since the source is a temporary name.
int RecordRename(const char* from, const char* to)
{
    g_calls.push_back(std::string("rename ") + to);
    return std::rename(from, to);
}

// Records the durability calls of one install; the real calls come back afterwards.
struct CDurabilityTest : CInstallerTest {
    // The real calls are saved before the recorders replace them, so the destructor can restore
    // them.
    CDurabilityTest() : saved(SyncCalls())
    {
        g_calls.clear();
        // These globals outlive each fixture, so they are reset for every run.
        g_failSyncfs = g_failFsync = 0;
        SyncCalls() = FileSyncCalls{&RecordFsync, &RecordSyncfs, &RecordRename};
        Load(StandardPack());
        documents = home.Path() + "/Music/teskano/Korvid";
        MakeFolders(documents);
        // The install replaces this file, so its flush and its folder's flush appear in the log.
        WriteFile(documents + "/Common.xml", "<?xml version=\"1.0\"?>\n<Settings/>\n");
        // An old snare.wav causes exactly one overwrite question, answered Yes.
        MakeFolders(destination + "WAV/Drums");
        WriteFile(destination + "WAV/Drums/snare.wav", "old");
        page.answers = {OVERWRITE_YES};
    }
    ~CDurabilityTest() { SyncCalls() = saved; }

    FileSyncCalls saved;
    std::string documents;
    CFakePage page;
};

} // namespace

TEST(DurabilityTest, ReplacedFilesAreFlushedAroundTheirRenameAndNewOnesOnceAtTheEnd)
{
    CDurabilityTest t;
    ASSERT_TRUE(t.Install(t.page));
    const std::string d = t.destination;
    // PathOf reports the folder without a trailing slash.
    std::string folder = d.substr(0, d.size() - 1);
    // New files are only renamed; a replaced file gets an fsync of its temporary before the rename
    // and an fsync of its folder after it.
    std::vector<std::string> expected = {
        "rename " + d + "WAV/loop.wav",
        "fsync temporary of " + d + "WAV/Drums/snare.wav",
        "rename " + d + "WAV/Drums/snare.wav",
        "fsync " + d + "WAV/Drums",
        "rename " + d + "WAV/Drums/Kicks/kick one.wav",
        "rename " + d + "WAV/Drums/Kicks/kick two.wav",
        "rename " + d + "AIFF/pad.aif",
        "rename " + d + "Patches/EXS/kit.exs",
        "rename " + d + "Docs/ReadMe.txt",
        "fsync temporary of " + t.documents + "/Common.xml",
        "rename " + t.documents + "/Common.xml",
        "fsync " + t.documents,
        // One flush of the file system, after every rename, before success.
        "syncfs " + folder,
    };
    EXPECT_EQ(expected, g_calls);
    t.ExpectInstalled(StandardPack());
}

TEST(DurabilityTest, FailedFlushesFailTheRun)
{
    struct Case {
        int failFsync, failSyncfs;
        std::string failedPath;
        const char* snare;
    } cases[] = {
        // The replaced file's flush fails: the old file stays.
        {1, 0, "WAV/Drums/snare.wav", "old"},
        // The final flush fails: the run must not report success.
        {0, 1, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedPath);
        CDurabilityTest t;
        // These are set after the fixture is built, because its constructor clears them.
        g_failFsync = c.failFsync;
        g_failSyncfs = c.failSyncfs;
        CFString error;
        EXPECT_FALSE(t.Install(t.page, error));
        // With an empty failedPath the message names the destination folder itself.
        EXPECT_EQ(Message(22, t.destination + c.failedPath), error);
        if (c.snare) {
            EXPECT_EQ(c.snare, ReadFile(t.destination + "WAV/Drums/snare.wav"));
        }
    }
}
