/*
 * Runs application.Install on a worker thread and carries its progress, result and overwrite
 * questions to the main thread under one mutex. The worker calls the IInstallPage methods and
 * blocks in AskOverwrite on a condition variable. The main thread polls, takes each question once
 * and answers it. Stop sets the cancel flag, answers any pending question with Cancel and joins
 * the worker.
 */
#include "InstallProgress.h"

CInstallProgress::~CInstallProgress()
{
    Stop();
}

void CInstallProgress::Begin(CApplication& application)
{
    // Assigning a new thread over a joinable one would terminate the program, so any earlier run
    // is joined first.
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_params);
        m_max = m_pos = 0;
        m_done = m_success = false;
        m_error = CFString();
        m_questionPending = m_questionShown = m_stopping = false;
    }
    m_cancel = false;
    m_worker = std::thread([this, &application] {
        CFString error;
        // The result is stored only after Install returns, so done becomes true only together with
        // success and error.
        bool ok = application.Install(*this, &error, m_suspend, m_cancel);
        std::lock_guard<std::mutex> lock(m_params);
        m_error = error;
        m_success = ok;
        m_done = true;
    });
}

void CInstallProgress::Stop()
{
    // Never taken while waiting for the suspend mutex: the worker may be paused on it.
    std::lock_guard<std::mutex> stop(m_stop);
    if (!m_worker.joinable()) return;
    m_cancel = true;
    {
        std::lock_guard<std::mutex> lock(m_params);
        m_stopping = true;
        // Answering Cancel wakes a worker blocked in AskOverwrite so the join can return;
        // m_stopping makes any later question return Cancel at once.
        if (m_questionPending) m_answer = OVERWRITE_CANCEL;
    }
    m_answered.notify_all();
    m_worker.join();
}

CInstallProgress::State CInstallProgress::Poll()
{
    std::lock_guard<std::mutex> lock(m_params);
    return State{m_max, m_pos, m_done, m_success, m_error};
}

bool CInstallProgress::TakeQuestion(CFString& fileName)
{
    std::lock_guard<std::mutex> lock(m_params);
    // A question is handed out only once, so the next timer tick does not open a second dialog for
    // it.
    if (!m_questionPending || m_questionShown || m_answer >= 0) return false;
    m_questionShown = true;
    fileName = m_question;
    return true;
}

bool CInstallProgress::QuestionPending()
{
    std::lock_guard<std::mutex> lock(m_params);
    return m_questionPending && m_answer < 0;
}

void CInstallProgress::Answer(OverwriteAnswer answer)
{
    {
        std::lock_guard<std::mutex> lock(m_params);
        // An answer given when no question is waiting is dropped.
        if (!m_questionPending) return;
        m_answer = answer;
    }
    m_answered.notify_all();
}

void CInstallProgress::SetProgressMax(int max)
{
    std::lock_guard<std::mutex> lock(m_params);
    m_max = max;
}

void CInstallProgress::SetProgressPos(int pos)
{
    std::lock_guard<std::mutex> lock(m_params);
    m_pos = pos;
}

void CInstallProgress::IncProgressPos()
{
    std::lock_guard<std::mutex> lock(m_params);
    ++m_pos;
}

int CInstallProgress::ProgressMax()
{
    std::lock_guard<std::mutex> lock(m_params);
    return m_max;
}

OverwriteAnswer CInstallProgress::AskOverwrite(const CFString& fileName)
{
    std::unique_lock<std::mutex> lock(m_params);
    if (m_stopping) return OVERWRITE_CANCEL;
    m_question = fileName;
    m_questionPending = true;
    m_questionShown = false;
    m_answer = -1;
    // The predicate also covers spurious wakeups; m_answer stays -1 until Answer or Stop sets it.
    m_answered.wait(lock, [this] { return m_answer >= 0; });
    m_questionPending = false;
    return static_cast<OverwriteAnswer>(m_answer);
}
