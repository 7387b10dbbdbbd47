/*
 * Tests the background existence checker. Paths are queued with Request, a worker answers them,
 * and TakeResults hands each batch of answers out once, keyed by the lower-cased path. Because the
 * answers arrive from another thread, the tests poll TakeResults with short sleeps. They also
 * check that an empty path is ignored. They check that destroying the checker returns quickly,
 * both while a long batch is still running and while an injected test callback stays blocked.
 */
#include "Bounded.h"
#include "FileExistenceChecker.h"
#include "HandleOwner.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <memory>

namespace {

// Takes answers until count have arrived or two seconds have passed.
std::map<CString, bool> WaitForAnswers(CFileExistenceChecker& checker, size_t count)
{
    // Answers from several batches are merged here, so a caller can ask for a total count even
    // when the worker reports in pieces.
    std::map<CString, bool> all;
    // 200 rounds of 10 ms sleeps make the two-second limit. A round that takes answers skips its
    // sleep, so the loop can end sooner.
    for (int i = 0; i < 200 && all.size() < count; ++i) {
        std::map<CString, bool> taken;
        // TakeResults returns false when nothing is waiting, and then the loop sleeps instead of
        // inserting.
        if (checker.TakeResults(taken)) all.insert(taken.begin(), taken.end());
        else ::Sleep(10);
    }
    return all;
}

TEST(FileExistenceCheckerTest, AnswersEachLowerCasePathOnce)
{
    TempFolder folder;
    const CString file = folder.WriteFile(L"Kick.WAV", "RIFF");
    const CString missing = folder / L"Gone.wav";
    CFileExistenceChecker checker;

    checker.Request(file);
    checker.Request(folder.Path());
    checker.Request(missing);
    // IsRequested reports a queued path straight after Request, before the worker has answered.
    EXPECT_TRUE(checker.IsRequested(file));
    CString lower = file;
    lower.MakeLower();
    EXPECT_TRUE(checker.IsRequested(lower)) << "the same path in other letter case shares the test";
    EXPECT_FALSE(checker.IsRequested(folder / L"Other.wav"));

    // Three distinct paths were requested (the file, the folder and the missing file), so three
    // answers are awaited.
    std::map<CString, bool> answers = WaitForAnswers(checker, 3);
    ASSERT_EQ(3u, answers.size());
    EXPECT_TRUE(answers[lower]);
    CString folderKey = folder.Path();
    folderKey.MakeLower();
    EXPECT_TRUE(answers[folderKey]) << "a folder exists";
    CString missingKey = missing;
    missingKey.MakeLower();
    EXPECT_FALSE(answers[missingKey]);

    // Filling the map beforehand shows that TakeResults clears its argument even when it has
    // nothing to hand out.
    std::map<CString, bool> again = {{L"stale", true}};
    EXPECT_FALSE(checker.TakeResults(again)) << "answers are handed out once";
    EXPECT_TRUE(again.empty());
}

TEST(FileExistenceCheckerTest, AnEmptyPathIsNeverQueued)
{
    CFileExistenceChecker checker;
    checker.Request(L"");
    // An empty path is dropped at Request. Neither IsRequested nor any later answer shows it.
    EXPECT_FALSE(checker.IsRequested(L""));
    ::Sleep(50);
    std::map<CString, bool> answers;
    EXPECT_FALSE(checker.TakeResults(answers));
}

TEST(FileExistenceCheckerTest, DestructionEndsALongBatchPromptly)
{
    TempFolder folder;
    // The batch is large enough that answering all of it takes far longer than the 1000 ms allowed
    // for destruction below.
    const DWORD queued = 20000;
    auto checker = std::make_unique<CFileExistenceChecker>();
    for (DWORD i = 0; i < queued; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"missing%lu.wav", static_cast<unsigned long>(i));
        checker->Request(folder / name);
    }
    ::Sleep(20);
    std::map<CString, bool> early;
    // Answers taken after 20 ms prove that the batch had not finished, which gives the destruction
    // timing meaning.
    checker->TakeResults(early);
    const DWORD start = ::GetTickCount();
    checker.reset();
    const DWORD elapsed = ::GetTickCount() - start;
    // Testing all of them takes seconds; the worker stops after the path in hand.
    ASSERT_LT(early.size(), queued) << "the batch was still running";
    EXPECT_LT(elapsed, 1000u);
}

TEST(FileExistenceCheckerTest, ATestThatNeverReturnsDoesNotHoldTheEnd)
{
    // The test stands for a lost network drive: it returns only once the
    // checker is gone, so that the worker left behind ends too.
    struct Gate {
        // Both are manual-reset events, created unsignalled, so once set they stay set for every
        // waiter.
        CHandleOwner entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        CHandleOwner open{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    };
    // The gate is shared with the callback, so its events outlive the test body for as long as the
    // worker holds the callback.
    auto gate = std::make_shared<Gate>();
    // This constructor takes the existence test to use. The callback marks that it was entered and
    // then blocks until open is set.
    auto checker = std::make_shared<CFileExistenceChecker>([gate](const CString&) {
        ::SetEvent(gate->entered.Get());
        ::WaitForSingleObject(gate->open.Get(), INFINITE);
        return true;
    });
    checker->Request(L"\\\\lost\\share\\Kick.wav");
    // The destruction below is only measured once the worker is known to be inside the blocked
    // callback.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(gate->entered.Get(), 5000));
    // The checker is moved into the lambda, so its last owner is released inside RunsWithin. The
    // 1000 limit must hold while the callback is still waiting on open.
    EXPECT_TRUE(RunsWithin(1000, [owner = std::move(checker)]() mutable { owner.reset(); }));
    ::SetEvent(gate->open.Get());
}

} // namespace
