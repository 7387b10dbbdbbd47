/*
 * Checks CInstallProgress, which runs an install on a worker thread while the main thread polls
 * it. Poll reports progress and completion, TakeQuestion hands over a pending overwrite question,
 * and Answer sends the reply back to the worker. Stop ends a run even while it waits on a
 * question, and the run then ends with no success and no error text. The tests use short sleeps in
 * place of the main thread's timer.
 */
#include "InstallerTestSupport.h"

#include "InstallProgress.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

// The main thread's timer: polls until the run is done, answering each question with answer.
CInstallProgress::State RunToEnd(CInstallProgress& progress, OverwriteAnswer answer, std::vector<std::string>& asked)
{
    for (;;) {
        CInstallProgress::State state = progress.Poll();
        // The question check comes after the done check, so no question is taken once the run has
        // finished.
        if (state.done) return state;
        CFString name;
        if (progress.TakeQuestion(name)) {
            asked.push_back(name.ToString());
            progress.Answer(answer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

CFString WaitForQuestion(CInstallProgress& progress)
{
    CFString name;
    while (!progress.TakeQuestion(name)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return name;
}

} // namespace

TEST(InstallProgressTest, QuestionsTravelToTheMainThreadAndBack)
{
    CInstallerTest t;
    t.Load(StandardPack());
    MakeFolders(t.destination + "WAV/Drums");
    WriteFile(t.destination + "WAV/loop.wav", "old");
    WriteFile(t.destination + "WAV/Drums/snare.wav", "old");
    CInstallProgress progress;
    progress.Begin(t.application);
    std::vector<std::string> asked;
    // Only loop.wav is asked about, because Yes to All also covers snare.wav.
    CInstallProgress::State state = RunToEnd(progress, OVERWRITE_YES_TO_ALL, asked);
    progress.Stop();
    EXPECT_TRUE(state.success);
    EXPECT_EQ(CFString(), state.error);
    // The standard pack has 7 files.
    EXPECT_EQ(7, state.max);
    EXPECT_EQ(7, state.pos);
    EXPECT_EQ(std::vector<std::string>{"loop.wav"}, asked);
    t.ExpectInstalled(StandardPack());
}

TEST(InstallProgressTest, StopAnswersAPendingQuestionAndEndsSilently)
{
    CInstallerTest t;
    t.Load(StandardPack());
    MakeFolders(t.destination + "WAV/Drums");
    WriteFile(t.destination + "WAV/Drums/snare.wav", "old");
    CInstallProgress progress;
    progress.Begin(t.application);
    EXPECT_EQ(CFString("snare.wav"), WaitForQuestion(progress));
    // Stop is called while the worker still waits for an answer about snare.wav.
    progress.Stop();
    CInstallProgress::State state = progress.Poll();
    EXPECT_TRUE(state.done);
    EXPECT_FALSE(state.success);
    EXPECT_EQ(CFString(), state.error);
    // The question was never answered Yes, so the old file stays.
    EXPECT_EQ("old", ReadFile(t.destination + "WAV/Drums/snare.wav"));
}

TEST(InstallProgressTest, QuitQuestionPausesTheRunAndStopEndsIt)
{
    CInstallerTest t;
    t.Load(StandardPack());
    CInstallProgress progress;
    // Holding the suspend mutex before Begin keeps the worker from installing any file.
    progress.Suspend().lock();
    progress.Begin(t.application);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CInstallProgress::State state = progress.Poll();
    // The total is already known while the run is paused, and the position is still 0.
    EXPECT_EQ(7, state.max);
    EXPECT_EQ(0, state.pos);
    EXPECT_FALSE(state.done);
    // "Yes, quit": the suspend mutex is given back before the run is stopped.
    progress.Suspend().unlock();
    progress.Stop();
    state = progress.Poll();
    EXPECT_TRUE(state.done);
    EXPECT_EQ(CFString(), state.error);
}
