// CDiskJournal: what a command changed on disk, so that the change can be
// taken back when the database work that follows it fails.
#pragma once

#include "CString.h"
#include "Error.h"

#include <vector>

class CDiskJournal {
public:
    // A file or a folder with its contents that now lies at to instead of from.
    void Moved(const CString& from, const CString& to);
    // A folder the command made.
    void CreatedFolder(const CString& folder);

    bool IsEmpty() const { return m_entries.empty(); }
    // Takes the changes back, newest first, and forgets them. A folder made is
    // removed only while it is still empty. False when something could not
    // be taken back; errors then tells where each such file or folder is.
    bool Undo(zel::CError& errors);

private:
    struct CEntry {
        CString from;
        CString to;
    };
    // A moved-back folder that cannot be renamed as a whole (another volume)
    // goes back file by file.
    static bool MoveFolderBack(const CEntry& entry, CString& failure);

    std::vector<CEntry> m_entries;
};

// The lines a command adds after its own error when it took back its change
// on disk: that it did, or where the things are that stayed.
void ReportUndo(CDiskJournal& journal, zel::CError& errors);
