/*
 * Moves a job of files and folders and reports byte progress to another thread. Run first lets
 * ListWork expand each folder entry into one entry per file, with its destination and size, plus
 * entries for its subfolders. MoveOne then moves the files in order, asking through m_ask when a
 * destination file already exists, and RemoveEmptiedFolders finally removes source folders left
 * empty. MoveOne, FinishFile and the copy callback write progress under m_lock, and GetProgress
 * reads it there.
 */
#include "FileMover.h"

#include "Error.h"
#include "Files.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"

#include <algorithm>

namespace {

const uint64_t PROGRESS_STEPS = 1000;

bool IsFolderAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A free name beside the file, for keeping the old file until its
// replacement is in place.
CString AsideName(const CString& path)
{
    const CString folder = zel::ExtractFilePath(path);
    const CString name = zel::ExtractFileName(path);
    for (int n = 0;; ++n) {
        CString candidate;
        // Example: for a file named a.wav the candidate names end in ~a.wav.0.replaced, then
        // ~a.wav.1.replaced, and so on until a name is found that does not exist.
        candidate.Format(L"%s~%s.%d.replaced", folder.GetString(), name.GetString(), n);
        if (::GetFileAttributesW(candidate) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

} // namespace

CFileMover::CFileMover(const std::vector<CMoveFileEntry>& job, const std::atomic<bool>& cancelRequested, Asker ask)
    : m_job(job), m_cancelRequested(cancelRequested), m_ask(ask), m_move(&::MoveFileWithProgressW)
{
    // The worker must not touch the text table: only the user-interface
    // thread reads it (a lookup may insert).
    for (int id : {40, 42, 45, 48, 53}) m_texts[id] = texts[99][id];
}

CMoveProgress CFileMover::GetProgress() const
{
    CLock hold(m_lock);
    return m_progress;
}

void CFileMover::Run()
{
    if (!ListWork()) return;
    for (const CMoveFileEntry& entry : m_files) {
        if (m_cancelRequested) return;
        // MoveOne returns false only for a Cancel answer or for a move cut short by cancelling. In
        // either case the remaining files and the folder clean-up are skipped.
        if (!MoveOne(entry)) return;
    }
    RemoveEmptiedFolders();
}

bool CFileMover::ListWork()
{
    uint64_t total = 0;
    for (const CMoveFileEntry& entry : m_job) {
        if (m_cancelRequested) return false;
        const DWORD attributes = ::GetFileAttributesW(entry.source);
        // A missing source ends the whole job before anything has been moved.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            throw zel::CException(m_texts[45] + L"\n\n" + entry.source);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            m_files.push_back(entry);
            // A file that cannot be opened is still moved; its size counts as 0.
            HANDLE file = ::CreateFileW(entry.source, GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                LARGE_INTEGER size = {};
                if (::GetFileSizeEx(file, &size)) {
                    total += size.QuadPart;
                    // Sizes are keyed by the lower-cased source path so that FinishFile finds them
                    // whatever the case.
                    m_sizes[zel::LowerCase(entry.source)] = size.QuadPart;
                }
                ::CloseHandle(file);
            }
            continue;
        }
        std::vector<Found> files;
        std::vector<CString> folders;
        if (!WalkFolder(zel::RemovePathDelimiter(entry.source), files, folders)) return false;
        // Example: source D:\s and destination E:\t give a prefix of 5, the length of D:\s\. The
        // file D:\s\a\b.wav then keeps a\b.wav, which is combined with E:\t.
        const int prefix = zel::AddPathDelimiter(entry.source).GetLength();
        for (const Found& file : files) {
            m_files.push_back({file.path, zel::Combine(entry.destination, file.path.Mid(prefix))});
            m_sizes[zel::LowerCase(file.path)] = file.size;
            total += file.size;
        }
        for (const CString& folder : folders)
            m_folders.push_back({folder, zel::RemovePathDelimiter(zel::Combine(entry.destination, folder.Mid(prefix)))});
        m_folders.push_back(entry);
    }
    CLock hold(m_lock);
    m_progress.total = total;
    m_progress.done = 0;
    // Example: 5,000,000 bytes give a divisor of 5000, and any total under 1000 bytes gives 1, so
    // the divisor is never zero.
    m_progress.divisor = std::max<uint64_t>(total / PROGRESS_STEPS, 1);
    m_severalFiles = m_files.size() >= 2;
    return true;
}

bool CFileMover::WalkFolder(const CString& folder, std::vector<Found>& files, std::vector<CString>& folders)
{
    std::vector<CString> subFolders;
    WIN32_FIND_DATAW found = {};
    HANDLE find = ::FindFirstFileW(zel::Combine(folder, L"*.*"), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // Cancel is checked at each directory entry, and the find handle is closed before
            // giving up.
            if (m_cancelRequested) {
                ::FindClose(find);
                return false;
            }
            const CString name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const CString path = zel::Combine(folder, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A linked folder belongs elsewhere: its content is not ours to move.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) subFolders.push_back(path);
                continue;
            }
            // A folder's files are listed before its subfolders are walked, and folders are listed
            // with each parent before its children.
            files.push_back({path, (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    for (const CString& sub : subFolders) {
        folders.push_back(sub);
        if (!WalkFolder(sub, files, folders)) return false;
    }
    return true;
}

bool CFileMover::Decide(const CString& destination, DWORD attributes, bool& keep)
{
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Example: Yes to All on an ordinary file replaces later ordinary files silently but still
    // asks about read-only ones. Yes to All on a read-only file sets both policies, and No to All
    // always sets both.
    const Policy policy = readOnly ? m_readOnlyPolicy : m_replacePolicy;
    if (policy != POLICY_ASK) {
        keep = policy == POLICY_KEEP_ALL;
        return true;
    }
    switch (m_ask(readOnly ? QUESTION_READ_ONLY : QUESTION_REPLACE, zel::ExtractFileName(destination), m_severalFiles)) {
    case CConfirmFileOperationDialog::ANSWER_YES:
        keep = false;
        return true;
    case CConfirmFileOperationDialog::ANSWER_YES_TO_ALL:
        keep = false;
        m_replacePolicy = POLICY_REPLACE_ALL;
        if (readOnly) m_readOnlyPolicy = POLICY_REPLACE_ALL;
        return true;
    case CConfirmFileOperationDialog::ANSWER_NO:
        keep = true;
        return true;
    case CConfirmFileOperationDialog::ANSWER_NO_TO_ALL:
        keep = true;
        m_replacePolicy = m_readOnlyPolicy = POLICY_KEEP_ALL;
        return true;
    // Cancel, or any other answer, stops the run without raising an error.
    default:
        return false;
    }
}

bool CFileMover::MoveOne(const CMoveFileEntry& entry)
{
    const CString name = zel::ExtractFileName(entry.source);
    const CString folder = zel::ExtractFilePath(entry.destination);
    if (!zel::ForceDirectories(folder)) throw zel::CException(m_texts[40] + L"\n\n" + zel::RemovePathDelimiter(folder));
    {
        CLock hold(m_lock);
        // The bytes done before this file; the copy callback and FinishFile add this file's share
        // to it.
        m_base = m_progress.done;
    }

    CString aside;
    const DWORD attributes = ::GetFileAttributesW(entry.destination);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        bool keep = false;
        if (!Decide(entry.destination, attributes, keep)) return false;
        if (keep) {
            // A kept destination leaves the source where it is but still counts the source's bytes
            // as done.
            FinishFile(entry);
            return true;
        }
        const CString cannotReplace = m_texts[48] + L"\n\n" + name + L"\n\n" + m_texts[53] + L"\n\n";
        if ((attributes & FILE_ATTRIBUTE_READONLY) &&
            !::SetFileAttributesW(entry.destination, attributes & ~FILE_ATTRIBUTE_READONLY))
            throw zel::CException(cannotReplace + zel::SysErrorMessage(::GetLastError()));
        aside = AsideName(entry.destination);
        // The old file is renamed aside rather than deleted, so it can be put back if the move
        // fails.
        if (!::MoveFileExW(entry.destination, aside, 0)) {
            const DWORD error = ::GetLastError();
            ::SetFileAttributesW(entry.destination, attributes);
            throw zel::CException(cannotReplace + zel::SysErrorMessage(error));
        }
    }
    // Puts the old destination back when its replacement did not arrive.
    auto restore = [&] {
        if (aside.IsEmpty()) return;
        ::MoveFileExW(aside, entry.destination, 0);
        ::SetFileAttributesW(entry.destination, attributes);
    };

    if (!zel::ForceDirectories(folder)) {
        const DWORD error = ::GetLastError();
        restore();
        throw zel::CException(m_texts[48] + L"\n\n" + name + L"\n\n" + m_texts[40] + L"\n" + zel::SysErrorMessage(error));
    }
    if (!m_move(entry.source, entry.destination, &ProgressRoutine, this,
                MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        restore();
        // Cancelling makes the copy callback stop the move, so that failure is not reported as an
        // error.
        if (m_cancelRequested) return false;
        throw zel::CException(m_texts[48] + L"\n\n" + name + L"\n\n" + zel::SysErrorMessage(error));
    }
    if (!aside.IsEmpty()) {
        if (!::DeleteFileW(aside)) {
            // The new file is in place; the old one stays beside it under the aside name.
            const DWORD error = ::GetLastError();
            NoteMoved(entry);
            throw zel::CException(m_texts[48] + L"\n\n" + name + L"\n\n" + m_texts[53] + L"\n\n" +
                                  zel::SysErrorMessage(error));
        }
        // Recorded before NoteMoved, so an earlier move into the same destination is found and
        // cleared rather than this one.
        NoteReplaced(entry.destination);
    }
    NoteMoved(entry);
    FinishFile(entry);
    return true;
}

void CFileMover::NoteReplaced(const CString& destination)
{
    // Example: if two sources are both moved to E:\a.wav, the second replaces the first. The first
    // record's destination is then emptied instead of listing E:\a.wav as deleted.
    const auto earlier = m_movedAt.find(zel::LowerCase(destination));
    if (earlier == m_movedAt.end()) {
        m_result.deleted.push_back(destination);
        return;
    }
    m_result.moved[earlier->second].destination.Empty();
    m_movedAt.erase(earlier);
}

void CFileMover::NoteMoved(const CMoveFileEntry& entry)
{
    // Maps the lower-cased destination to this entry's index in m_result.moved, for NoteReplaced.
    m_movedAt[zel::LowerCase(entry.destination)] = m_result.moved.size();
    m_result.moved.push_back(entry);
}

void CFileMover::FinishFile(const CMoveFileEntry& entry)
{
    const auto size = m_sizes.find(zel::LowerCase(entry.source));
    CLock hold(m_lock);
    // An unknown size, from a file that could not be opened while listing, adds nothing; the
    // assignment also overwrites whatever the callback last reported.
    m_progress.done = m_base + (size == m_sizes.end() ? 0 : size->second);
}

void CFileMover::RemoveEmptiedFolders()
{
    std::vector<CMoveFileEntry> folders = m_folders;
    std::stable_sort(folders.begin(), folders.end(), [](const CMoveFileEntry& a, const CMoveFileEntry& b) {
        const CString left = zel::LowerCase(a.source);
        const CString right = zel::LowerCase(b.source);
        // Longer paths come first, so a child folder is removed before its parent, and equal
        // lengths are ordered by name. Example: d:\s\a\b comes before d:\s\a.
        if (left.GetLength() != right.GetLength()) return left.GetLength() > right.GetLength();
        return left < right;
    });
    for (const CMoveFileEntry& folder : folders) {
        // A folder that is gone, or that still holds files such as kept ones, is left alone.
        if (!IsFolderAttributes(::GetFileAttributesW(folder.source)) || !zel::IsFolderEmpty(folder.source)) continue;
        const CString failed = m_texts[42] + L"\n\n" + folder.source + L"\n\n";
        std::vector<CString> created;
        // The destination folder is made first, so an emptied folder still appears at the
        // destination; if removing the source fails, only the folders this call created are
        // removed again.
        if (!zel::ForceDirectories(folder.destination, &created))
            throw zel::CException(failed + zel::SysErrorMessage(::GetLastError()));
        if (!::RemoveDirectoryW(folder.source)) {
            const DWORD error = ::GetLastError();
            for (auto it = created.rbegin(); it != created.rend(); ++it) ::RemoveDirectoryW(*it);
            throw zel::CException(failed + zel::SysErrorMessage(error));
        }
    }
}

DWORD CALLBACK CFileMover::ProgressRoutine(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER,
                                           DWORD, DWORD, HANDLE, HANDLE, LPVOID data)
{
    auto* self = static_cast<CFileMover*>(data);
    // Returning PROGRESS_CANCEL makes the move fail, which MoveOne treats as a cancel.
    if (self->m_cancelRequested) return PROGRESS_CANCEL;
    CLock hold(self->m_lock);
    // transferred counts bytes of the current file only, so the base is added to it.
    self->m_progress.done = self->m_base + transferred.QuadPart;
    return PROGRESS_CONTINUE;
}
