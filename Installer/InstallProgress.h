// The progress page's side of an install run: the worker thread, the values it
// reports, its result, and the overwrite question it hands to the main thread.
// The worker writes through IInstallPage; the main thread polls with Poll and
// TakeQuestion from its timer and answers with Answer.
#pragma once

#include "Application.h"
#include "InstallPage.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CInstallProgress : public IInstallPage {
public:
    struct State {
        int max;
        int pos;
        bool done;
        bool success;
        CFString error;
    };

    CInstallProgress() = default;
    ~CInstallProgress();
    CInstallProgress(const CInstallProgress&) = delete;
    CInstallProgress& operator=(const CInstallProgress&) = delete;

    // Ends any earlier run, then starts application.Install on a new worker thread.
    void Begin(CApplication& application);
    // Stops the run: the worker ends at its next checkpoint, a pending question is answered Cancel.
    void Stop();
    State Poll();
    // True, with the file name, when the worker waits for an answer nobody gave yet.
    bool TakeQuestion(CFString& fileName);
    void Answer(OverwriteAnswer answer);
    // True while the worker waits for an answer, whether or not the question was taken.
    bool QuestionPending();
    // Held by the main thread while it asks whether to quit; the worker pauses at its next checkpoint.
    std::mutex& Suspend() { return m_suspend; }

    void SetProgressMax(int max) override;
    void SetProgressPos(int pos) override;
    void IncProgressPos() override;
    int ProgressMax() override;
    OverwriteAnswer AskOverwrite(const CFString& fileName) override;

private:
    std::mutex m_params;
    std::mutex m_suspend;
    // Serialises stops; the worker sees only the flag.
    std::mutex m_stop;
    std::atomic<bool> m_cancel{false};
    std::condition_variable m_answered;
    int m_max = 0;
    int m_pos = 0;
    bool m_done = false;
    bool m_success = false;
    CFString m_error;
    bool m_questionPending = false;
    bool m_questionShown = false;
    bool m_stopping = false;
    int m_answer = -1;
    CFString m_question;
    std::thread m_worker;
};
