// CFileMover: the work of the file mover's worker thread, apart from its
// window: lists the files of a job (folders expanded), moves them one by one,
// asks before replacing an existing file, and removes emptied source folders.
// An existing destination is renamed aside and deleted only once the move
// onto its place has worked, so a failed or cancelled move leaves it there.
#pragma once

#include "ConfirmFileOperationDialog.h"
#include "CriticalSection.h"
#include "CString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct CMoveFileEntry {
    CString source;
    CString destination;
};

struct CMoveFileResult {
    // One entry per file moved, in order; a destination is empty when a later
    // entry of the same job replaced that file.
    std::vector<CMoveFileEntry> moved;
    // Destination files that existed before the job and were replaced.
    std::vector<CString> deleted;
};

struct CMoveProgress {
    uint64_t total = 0;
    uint64_t done = 0;
    // 0 until the total is known.
    uint64_t divisor = 0;
};

class CFileMover {
public:
    typedef CConfirmFileOperationDialog::CAnswer CAnswer;
    enum Question { QUESTION_REPLACE, QUESTION_READ_ONLY };
    // Asks the user about one existing file (its name) and waits for the answer.
    typedef std::function<CAnswer(Question, const CString& name, bool severalFiles)> Asker;
    // MoveFileWithProgressW's shape; tests put their own in its place because
    // Wine never calls the progress routine.
    typedef std::function<BOOL(LPCWSTR, LPCWSTR, LPPROGRESS_ROUTINE, LPVOID, DWORD)> MovePrimitive;

    CFileMover(const std::vector<CMoveFileEntry>& job, const std::atomic<bool>& cancelRequested, Asker ask);

    void SetMovePrimitive(MovePrimitive move) { m_move = move; }

    // Throws CException with the message of the first failure; returns
    // quietly when done or when cancel was requested.
    void Run();

    CMoveFileResult GetResult() const { return m_result; }
    CMoveProgress GetProgress() const;

private:
    enum Policy { POLICY_ASK, POLICY_REPLACE_ALL, POLICY_KEEP_ALL };
    struct Found {
        CString path;
        uint64_t size;
    };

    // False when cancel was requested during the listing.
    bool ListWork();
    bool WalkFolder(const CString& folder, std::vector<Found>& files, std::vector<CString>& folders);
    // False when the user cancelled; keep is set when the file stays.
    bool Decide(const CString& destination, DWORD attributes, bool& keep);
    // False when cancel was requested.
    bool MoveOne(const CMoveFileEntry& entry);
    void RemoveEmptiedFolders();
    // done := base + the file's listed size (also for kept files).
    void FinishFile(const CMoveFileEntry& entry);
    // An earlier entry onto the same place loses its destination; else the
    // file was the user's and goes on the deleted list.
    void NoteReplaced(const CString& destination);
    void NoteMoved(const CMoveFileEntry& entry);

    static DWORD CALLBACK ProgressRoutine(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER,
                                          DWORD, DWORD, HANDLE, HANDLE, LPVOID data);

    std::vector<CMoveFileEntry> m_job;
    const std::atomic<bool>& m_cancelRequested;
    Asker m_ask;
    MovePrimitive m_move;

    std::vector<CMoveFileEntry> m_files;
    std::vector<CMoveFileEntry> m_folders;
    std::map<CString, uint64_t> m_sizes;
    bool m_severalFiles = false;
    Policy m_replacePolicy = POLICY_ASK;
    Policy m_readOnlyPolicy = POLICY_ASK;
    CMoveFileResult m_result;
    // Lower-case destination to the moved entry that holds it, so that a
    // replacement finds an earlier entry without a scan of the whole list.
    std::map<CString, size_t> m_movedAt;
    std::map<int, CString> m_texts;

    mutable CCriticalSection m_lock;
    CMoveProgress m_progress;
    uint64_t m_base = 0;
};
