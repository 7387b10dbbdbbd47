/*
 * Tests the two guards against parallel updaters: AnotherCopyRuns, which must see a process
 * started from a bundle of the same name in another folder, and TakeInstanceLock, which hands a
 * lock to one process at a time. The first test copies an executable that stays alive into
 * elsewhere/<bundle> and runs it as a child. The second test holds the lock in the parent and lets
 * a forked child try for it.
 */
#include "SingleInstance.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST(SingleInstanceTest, AnotherProcessOfTheSameBundleIsSeen)
{
    // A bundle name of this test alone: a real updater may run meanwhile.
    ScratchFolder folder;
    // The process id in the bundle name keeps parallel test runs from seeing each other.
    const std::string bundle = "Updater" + std::to_string(getpid()) + ".app";
    std::filesystem::create_directories(folder.path() / "elsewhere" / bundle);
    std::string copy = folder / ("elsewhere/" + bundle + "/Updater");
    std::filesystem::copy_file("/bin/sleep", copy);
    std::string own = folder / bundle;
    EXPECT_FALSE(zel::AnotherCopyRuns(own, getpid()));
    pid_t child = fork();
    if (child == 0) {
        // sleep 10 keeps the child alive long enough to be polled; 127 marks a failed exec.
        execl(copy.c_str(), "Updater", "10", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool seen = false;
    // Polls up to 200 times at 10 ms, about two seconds, since the child only shows up once exec
    // has run.
    for (int i = 0; i < 200 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = zel::AnotherCopyRuns(own, getpid());
    }
    EXPECT_TRUE(seen);
    // The copy itself is not "another" copy.
    EXPECT_FALSE(zel::AnotherCopyRuns(folder / ("elsewhere/" + bundle), child));
    // Kills and reaps the child so no zombie outlives the test.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(SingleInstanceTest, TheLockIsHeldByOneProcess)
{
    std::string name = "UpdaterLockTest" + std::to_string(getpid()) + ".app";
    int held = zel::TakeInstanceLock(name);
    ASSERT_GE(held, 0);
    pid_t child = fork();
    if (child == 0)
        _exit(zel::TakeInstanceLock(name) < 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(0, WEXITSTATUS(status)) << "a second process must not get the lock";
    // Closing the parent's descriptor frees the lock, so it can be taken again.
    close(held);
    int again = zel::TakeInstanceLock(name);
    EXPECT_GE(again, 0);
    close(again);
    const char* folder = std::getenv("TMPDIR");
    // Removes the lock file at the path this test builds from TMPDIR or /tmp, the name and the
    // user id.
    unlink((std::string(folder && *folder ? folder : "/tmp") + "/" + name + "." + std::to_string(getuid()) + ".lock").c_str());
}
