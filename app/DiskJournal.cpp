/*
 * Keeps the disk changes of one command in order and takes them back newest first. A move is
 * reversed by moving the thing back, and a folder the command made is removed only while it is
 * empty. A folder that cannot move back whole goes back file by file without replacing anything.
 * ReportUndo turns the outcome into lines for the command's error.
 */
#include "DiskJournal.h"

#include "FileMover.h"
#include "PathRename.h"

#include <atomic>

namespace {

bool IsFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void CDiskJournal::Moved(const CString& from, const CString& to)
{
    m_entries.push_back({from, to});
}

void CDiskJournal::CreatedFolder(const CString& folder)
{
    m_entries.push_back({CString(), folder});
}

bool CDiskJournal::MoveFolderBack(const CEntry& entry, CString& failure)
{
    // Nothing is replaced on the way back: a file that took the old place
    // meanwhile stays, and the moved one stays where it is.
    std::atomic<bool> never{false};
    // The mover's every question is answered No, so nothing that now sits at the old place is
    // overwritten.
    CFileMover mover({{entry.to, entry.from}}, never, [](CFileMover::Question, const CString&, bool) {
        return CConfirmFileOperationDialog::ANSWER_NO;
    });
    try {
        mover.Run();
    } catch (const zel::CException& e) {
        failure = e.Message();
        return false;
    }
    // A folder still standing at to counts as a partial move back.
    if (!IsFolder(entry.to)) return true;
    failure = L"Some of its files are still in the new place.";
    return false;
}

bool CDiskJournal::Undo(zel::CError& errors)
{
    bool complete = true;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->from.IsEmpty()) {
            // A folder that received files meanwhile is no longer the command's to remove.
            ::RemoveDirectoryW(entry->to);
            continue;
        }
        if (MovePath(entry->to, entry->from, MOVEFILE_COPY_ALLOWED)) continue;
        CString failure = zel::SysErrorMessage(::GetLastError());
        if (IsFolder(entry->to) && MoveFolderBack(*entry, failure)) continue;
        complete = false;
        errors.AddTail(L"\"" + entry->to + L"\" could not be moved back to \"" + entry->from + L"\": " + failure);
    }
    // Entries are forgotten even after a failure, so a second Undo does nothing.
    m_entries.clear();
    return complete;
}

void ReportUndo(CDiskJournal& journal, zel::CError& errors)
{
    if (journal.IsEmpty()) return;
    zel::CError failures;
    if (journal.Undo(failures)) {
        errors.AddTail(L"The change on disk was taken back.");
        return;
    }
    errors.AddTail(L"The change on disk could not be taken back completely; these files and folders stay where "
                   L"they are now:");
    errors.AddTail(failures.GetText());
}
