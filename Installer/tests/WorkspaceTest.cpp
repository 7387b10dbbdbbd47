/*
 * Checks two things about opening a URL or a file through the workspace. The text must reach an
 * opener found on PATH and the call must return without waiting for it, and a missing opener must
 * be reported as a failure. A fake opener script records its process id and its argument, then
 * keeps running until a stop file appears, so the test can see that it is still alive after the
 * call.
 */
#include "InstallerTestSupport.h"
#include "Workspace.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// An xdg-open on PATH that writes its process id and its one argument, then
// runs on (as it does when it starts a browser without a desktop) until the
// stop file appears, 10 s at most.
class CFakeOpener {
public:
    // m_temp is declared before m_path, so the folder already exists when PATH is replaced with
    // it.
    CFakeOpener() : m_path("PATH", m_temp / "bin")
    {
        MakeFolders(m_temp / "bin");
        // The marker is written under a temporary name and then moved, so Opened never reads it
        // half written. The loop polls 200 times at 0.05 s.
        const std::string script = "#!/bin/sh\n"
                                   "printf '%s\\n%s' \"$$\" \"$1\" > '" + Marker() + ".tmp'\n"
                                   "/bin/mv '" + Marker() + ".tmp' '" + Marker() + "'\n"
                                   "i=0\n"
                                   "while [ ! -e '" + Stop() + "' ] && [ $i -lt 200 ]; do /bin/sleep 0.05; i=$((i+1)); done\n";
        WriteFile(m_temp / "bin/xdg-open", script);
        ::chmod((m_temp / "bin/xdg-open").c_str(), 0755);
    }
    // Writing the stop file lets an opener that is still running end.
    ~CFakeOpener() { WriteFile(Stop(), ""); }

    std::string Marker() const { return m_temp / "opened"; }
    std::string Stop() const { return m_temp / "stop"; }
    // The opener's process id and argument once it has written them.
    std::pair<pid_t, std::string> Opened() const
    {
        // Waits at most 500 × 10 ms. With no marker, or no newline in it, the result is pid 0 and
        // an empty argument.
        for (int i = 0; i < 500 && !Exists(Marker()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = Exists(Marker()) ? ReadFile(Marker()) : std::string();
        size_t newline = text.find('\n');
        if (newline == std::string::npos) return {0, std::string()};
        return {static_cast<pid_t>(std::stol(text.substr(0, newline))), text.substr(newline + 1)};
    }
    void Reset() const { ::unlink(Marker().c_str()); }

private:
    CTempFolder m_temp;
    CScopedEnvironment m_path;
};

} // namespace

TEST(WorkspaceTest, OpeningReturnsWhileTheOpenerStillRuns)
{
    CFakeOpener opener;
    struct Case {
        bool url;
        const char* what;
    } cases[] = {
        {true, "http://example.test/a b?c=1&d='x';$(true)"},
        {false, "/Users/a/soundroot/Pack with blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opener.Reset();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(c.url ? Workspace().OpenURL(CFString(c.what)) : Workspace().OpenFile(CFString(c.what)));
        const auto took = std::chrono::steady_clock::now() - start;
        std::pair<pid_t, std::string> opened = opener.Opened();
        EXPECT_EQ(c.what, opened.second);
        ASSERT_GT(opened.first, 0);
        EXPECT_EQ(0, ::kill(opened.first, 0)) << "the opener must still run when the call has returned";
        EXPECT_FALSE(Exists(opener.Stop()));
        // The opener runs for up to 10 s, so a call that waited for it would go past this bound.
        EXPECT_LT(took, std::chrono::seconds(5));
    }
}

TEST(WorkspaceTest, AnOpenerThatCannotStartIsReported)
{
    CTempFolder temp;
    MakeFolders(temp / "empty");
    CScopedEnvironment path("PATH", temp / "empty");
    EXPECT_FALSE(Workspace().OpenURL(CFString("http://example.test/")));
    EXPECT_FALSE(Workspace().OpenFile(CFString("/tmp")));
}
