/*
 * Runs a copy of sleep inside a fake bundle and checks that the bundle path shows in the
 * running-applications list only while that process lives.
 */
#include "LaunchedApplications.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST(LaunchedApplicationsTest, AProcessInsideABundleIsItsApplication)
{
    ScratchFolder folder;
    auto macos = folder.path() / "Korvid.app/Contents/MacOS";
    std::filesystem::create_directories(macos);
    std::filesystem::copy_file("/bin/sleep", macos / "Korvid");
    auto running = [] { return workspace::LaunchedApplicationPaths(); };
    std::string bundle = folder / "Korvid.app";
    std::vector<std::string> paths = running();
    EXPECT_EQ(0, std::count(paths.begin(), paths.end(), bundle)) << "before start";

    pid_t child = fork();
    if (child == 0) {
        // The copy sleeps 10 seconds unless it is killed; if exec fails, _exit ends the child
        // without running the parent's cleanup.
        execl((macos / "Korvid").c_str(), "Korvid", "10", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // The child's executable is the copy once exec has happened.
    paths.clear();
    // Polls up to 200 times, 10 ms apart, about two seconds.
    for (int i = 0; i < 200 && std::count(paths.begin(), paths.end(), bundle) == 0; ++i) {
        usleep(10000);
        paths = running();
    }
    EXPECT_EQ(1, std::count(paths.begin(), paths.end(), bundle));
    kill(child, SIGKILL);
    // Reaping the child removes its /proc entry before the last check.
    waitpid(child, nullptr, 0);
    paths = running();
    EXPECT_EQ(0, std::count(paths.begin(), paths.end(), bundle));
}
