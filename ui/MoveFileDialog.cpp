/*
 * Runs a CFileMover job on a worker thread started in OnInitDialog, while a 60 ms timer on the
 * user-interface thread updates the progress bar, shows a confirmation dialog when the worker has
 * set a question event, and ends the dialog once the thread has ended. Ask, on the worker, and
 * Answer, on the user-interface thread, pass the file name and the answer through member fields,
 * ordered by three auto-reset events. Cancel only sets the atomic flag the mover reads. OnDestroy,
 * DoModal and the destructor all join the worker. Exceptions caught in the thread end up in
 * m_messages.
 */
#include "MoveFileDialog.h"

#include "DialogFrame.h"
#include "Text.h"
#include "TextTable.h"

#include <commctrl.h>
#include <process.h>

// m_cancelRequested is declared before m_mover, so it is constructed before the mover is given it.
// The lambda runs on the worker thread.
CMoveFileDialog::CMoveFileDialog(const std::vector<CMoveFileEntry>& job)
    : m_mover(job, m_cancelRequested,
              [this](CFileMover::Question question, const CString& name, bool several) {
                  return Ask(question, name, several);
              }),
      m_replaceQuestion(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_readOnlyQuestion(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_answerEvent(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    DialogFrame::RegisterControls();
}

CMoveFileDialog::~CMoveFileDialog()
{
    JoinWorker();
    for (HANDLE event : {m_replaceQuestion, m_readOnlyQuestion, m_answerEvent})
        if (event) ::CloseHandle(event);
}

INT_PTR CMoveFileDialog::DoModal(HWND owner)
{
    ATL::CDialogImpl<CMoveFileDialog>::DoModal(owner);
    // Usually returns at once, because OnDestroy has already joined and cleared the handle.
    JoinWorker();
    return 0;
}

unsigned __stdcall CMoveFileDialog::MoveThreadProc(void* argument)
{
    auto* self = static_cast<CMoveFileDialog*>(argument);
    try {
        self->m_mover.Run();
    } catch (const zel::CAbort&) {
    } catch (const zel::CException& e) {
        self->m_messages.AddHead(e.Message());
    } catch (const std::exception& e) {
        self->m_messages.AddHead(CString(e.what()));
    } catch (...) {
        self->m_messages.AddHead(L"An unexpected exception occurred.");
    }
    return 0;
}

LRESULT CMoveFileDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    SetTimer(TIMER_POLL, POLL_MS);
    SetDlgItemText(IDC_STATUS, L"");
    HWND bar = GetDlgItem(IDC_PROGRESS);
    const LONG_PTR style = ::GetWindowLongPtrW(bar, GWL_STYLE);
    // The bar shows a marquee until ShowProgress learns a total.
    if (!(style & PBS_MARQUEE)) ::SetWindowLongPtrW(bar, GWL_STYLE, style | PBS_MARQUEE);
    ::SendMessageW(bar, PBM_SETMARQUEE, TRUE, MARQUEE_MS);
    ::SendMessageW(bar, PBM_SETRANGE32, 0, 0);
    SetWindowText(texts[6][7]);

    m_worker = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &MoveThreadProc, this, 0, nullptr));
    if (!m_worker) {
        m_messages.AddHead(L"スレッドの作成に失敗しました。");
        // With no worker, HasWorkerEnded is true and m_messages holds the failure.
        EndDialog(0);
    }
    return TRUE;
}

LRESULT CMoveFileDialog::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam != TIMER_POLL) {
        bHandled = FALSE;
        return 0;
    }
    // The end check comes first, so the dialog closes even if a question event is still set.
    if (HasWorkerEnded()) {
        EndDialog(0);
        return 0;
    }
    ShowProgress();
    // A zero-timeout wait both tests and resets an auto-reset event, so each question is shown
    // once.
    if (::WaitForSingleObject(m_replaceQuestion, 0) == WAIT_OBJECT_0) Answer(1, m_replaceAnswer);
    if (::WaitForSingleObject(m_readOnlyQuestion, 0) == WAIT_OBJECT_0) Answer(2, m_readOnlyAnswer);
    return 0;
}

void CMoveFileDialog::ShowProgress()
{
    const CMoveProgress progress = m_mover.GetProgress();
    // A divisor of 0 means no total is known yet, so the marquee keeps running.
    if (progress.divisor == 0) return;
    HWND bar = GetDlgItem(IDC_PROGRESS);
    // Example: total 3,000,000,000 with divisor 1000 gives a range of 0 to 3,000,000, and done
    // 1,500,000,000 sets position 1,500,000.
    const int maximum = static_cast<int>(progress.total / progress.divisor);
    // Marquee mode is switched off only when the high limit differs, which is not on every tick.
    if (::SendMessageW(bar, PBM_GETRANGE, FALSE, 0) != maximum) {
        ::SendMessageW(bar, PBM_SETMARQUEE, FALSE, 0);
        ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) & ~PBS_MARQUEE);
        ::SendMessageW(bar, PBM_SETRANGE32, 0, maximum);
    }
    ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(progress.done / progress.divisor), 0);
}

void CMoveFileDialog::Answer(int textId, CAnswer& answer)
{
    // The nested modal loop still dispatches WM_TIMER, so without this a tick could open a second
    // question.
    KillTimer(TIMER_POLL);
    CConfirmFileOperationDialog question(zel::FormatString(texts[17][textId], m_questionName), texts[17][0],
                                         m_severalFiles);
    question.DoModal(m_hWnd);
    // When this window went away under the question, OnDestroy has answered already.
    if (m_destroying) return;
    // The answer is stored before the event is set, so the worker reads it only after its wait
    // returns.
    answer = question.GetAnswer();
    ::SetEvent(m_answerEvent);
    SetTimer(TIMER_POLL, POLL_MS);
}

CMoveFileDialog::CAnswer CMoveFileDialog::Ask(CFileMover::Question question, const CString& name, bool severalFiles)
{
    m_questionName = name;
    m_severalFiles = severalFiles;
    ::ResetEvent(m_answerEvent);
    // A window going away sets the cancel flag before its answer event: seen
    // here, or the event is still set for the wait below.
    if (m_cancelRequested) return CConfirmFileOperationDialog::ANSWER_CANCEL;
    // A read-only question is shown with text 2, any other with text 1.
    const bool readOnly = question == CFileMover::QUESTION_READ_ONLY;
    ::SetEvent(readOnly ? m_readOnlyQuestion : m_replaceQuestion);
    ::WaitForSingleObject(m_answerEvent, INFINITE);
    return readOnly ? m_readOnlyAnswer : m_replaceAnswer;
}

LRESULT CMoveFileDialog::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // Lets default WM_DESTROY processing go on after this handler.
    bHandled = FALSE;
    m_destroying = true;
    if (!HasWorkerEnded()) {
        // Nobody will answer a question any more: the worker must not wait
        // for one, nor go on working unseen.
        m_cancelRequested = true;
        // Both answers are set because either question may be pending.
        m_replaceAnswer = m_readOnlyAnswer = CConfirmFileOperationDialog::ANSWER_CANCEL;
        ::SetEvent(m_answerEvent);
    }
    // Blocks until the mover returns after it sees the cancel flag.
    JoinWorker();
    return 0;
}

LRESULT CMoveFileDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    // The dialog stays open; the timer ends it once the worker has stopped.
    m_cancelRequested = true;
    return 0;
}

bool CMoveFileDialog::HasWorkerEnded() const
{
    // A null handle counts as ended: the thread never started or has been joined.
    return !m_worker || ::WaitForSingleObject(m_worker, 0) == WAIT_OBJECT_0;
}

void CMoveFileDialog::JoinWorker()
{
    if (!m_worker) return;
    ::WaitForSingleObject(m_worker, INFINITE);
    ::CloseHandle(m_worker);
    // Cleared so that later calls from DoModal or the destructor return early.
    m_worker = nullptr;
}
