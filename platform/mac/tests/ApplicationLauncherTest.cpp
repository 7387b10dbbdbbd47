/*
 * Checks that the workspace launcher finds a bundle's executable in either the Contents/MacOS
 * layout or directly in the bundle. It also checks that the launcher starts the executable so that
 * it is not this process's child, and that bundles whose executable is absent or not executable
 * are refused. The fake bundles are shell scripts that report their parent process id through a
 * marker file.
 */
#include "ApplicationLauncher.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A bundle whose executable writes its parent's process id to a marker.
void MakeBundle(const std::filesystem::path& executable, const std::string& marker)
{
    std::filesystem::create_directories(executable.parent_path());
    // Writing to a .tmp file and then renaming it keeps the waiting test from reading a
    // half-written marker.
    std::ofstream(executable) << "#!/bin/sh\necho $PPID > '" << marker << ".tmp' && mv '" << marker << ".tmp' '"
                              << marker << "'\n";
    chmod(executable.c_str(), 0755);
}

std::string WaitForMarker(const std::string& marker)
{
    // Waits up to 300 polls of 10 ms, about three seconds; an empty result means the marker never
    // came.
    for (int i = 0; i < 300 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(marker);
    std::string text;
    std::getline(file, text);
    return text;
}

} // namespace

TEST(ApplicationLauncherTest, StartsTheBundlesExecutableDetached)
{
    ScratchFolder folder;
    struct Case {
        const char* executable;
    } cases[] = {{"Mac.app/Contents/MacOS/Mac"}, {"Gnustep.app/Gnustep"}};
    for (const Case& c : cases) {
        std::string executable = folder / c.executable;
        std::string bundle = executable.substr(0, executable.find(".app") + 4);
        // The marker is named from the first three letters of each case, "Mac" or "Gnu", so the
        // cases do not share one.
        std::string marker = folder / (std::string(c.executable).substr(0, 3) + ".marker");
        MakeBundle(executable, marker);
        EXPECT_EQ(executable, workspace::BundleExecutable(bundle + "/"));
        ASSERT_TRUE(workspace::LaunchApplication(bundle)) << c.executable;
        std::string parent = WaitForMarker(marker);
        ASSERT_FALSE(parent.empty()) << c.executable;
        EXPECT_NE(std::to_string(getpid()), parent) << "the application must not be our child";
    }
}

TEST(ApplicationLauncherTest, ABundleWithoutItsExecutableIsNotStarted)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "Empty.app/Contents/MacOS");
    // The file exists but has no execute bit, so it does not count as the bundle's executable.
    std::ofstream(folder / "Empty.app/Contents/MacOS/Empty") << "not executable";
    EXPECT_EQ("", workspace::BundleExecutable(folder / "Empty.app"));
    EXPECT_FALSE(workspace::LaunchApplication(folder / "Empty.app"));
    EXPECT_FALSE(workspace::LaunchApplication(folder / "Missing.app"));
    EXPECT_FALSE(workspace::LaunchApplication(folder.path().string()));
}
